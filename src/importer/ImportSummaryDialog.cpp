/*
 * Shows an import summary as read-only text in a fixed dialog with an OK button. The caller passes
 * the finished text, and summary gives back what the text area holds.
 */
#include "importer/ImportSummaryDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/Dialogs.h"

namespace quillamet::importer {

namespace {

using platform::ControlKind;
using platform::ControlSpec;

const ControlSpec kLayout[] = {
    {.name = "txtSummary", .kind = ControlKind::ReadOnlyArea, .left = 120, .top = 120, .width = 8160, .height = 5640,
     .family = platform::kArial, .points = 9},
    {.name = "cmdOK", .kind = ControlKind::Button, .left = 7230, .top = 5910, .width = 1050, .height = 390,
     .text = "OK"},
};

}  // namespace

ImportSummaryDialog::ImportSummaryDialog(const QString& summary, QWidget* parent)
    : QDialog(parent),
      m_controls(platform::ApplyLayout(this, kLayout)),
      m_text(m_controls.get<QPlainTextEdit>(QStringLiteral("txtSummary"))) {
    // FixDialog sets the object name, the title and the fixed size of the dialog.
    platform::FixDialog(*this, QStringLiteral("ImportSummaryFrm"), QStringLiteral("Import Foods"), 8520, 6780);
    m_text->setPlainText(summary);
    auto* ok = m_controls.get<QPushButton>(QStringLiteral("cmdOK"));
    // As the default button, OK also takes Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString ImportSummaryDialog::summary() const { return m_text->toPlainText(); }

}  // namespace quillamet::importer
