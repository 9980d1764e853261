/*
 * Helpers for the program's modal dialogs: ExecDialog runs a dialog through the handler set by the
 * innermost ScopedDialogHandler, or through exec() when none is set. FixDialog gives a dialog its
 * name, caption, fixed size in twips, font and centred position.
 */
#include "platform/Dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>

#include "platform/CenterWindow.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

namespace quillamet::platform {

namespace {
// The innermost installed handler; null means dialogs really run.
DialogHandler* g_handler = nullptr;
}

QDialogButtonBox* OkCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkCmd"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelCmd"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

int ExecDialog(QDialog& dialog) {
    if (g_handler != nullptr) {
        return g_handler->exec(dialog);
    }
    return dialog.exec();
}

// Each scope keeps the handler it displaced, so nested scopes restore correctly only when they end
// in reverse order of creation.
ScopedDialogHandler::ScopedDialogHandler(DialogHandler& handler) : m_previous(g_handler) {
    g_handler = &handler;
}

ScopedDialogHandler::~ScopedDialogHandler() { g_handler = m_previous; }

void FixDialog(QDialog& dialog, const QString& objectName, const QString& caption, double widthTwips,
               double heightTwips) {
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // The size is fixed before CenterWindow, which reads the dialog's current width and height.
    dialog.setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    dialog.setFont(LayoutFont(QString::fromLatin1(kArial), 9));
    CenterWindow(&dialog);
}

}  // namespace quillamet::platform
