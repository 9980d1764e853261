#pragma once
// The summary of an import whose lists are too long for a message box
// (ImportSummaryFrm): the whole summary in a scrollable text, every list in full,
// and OK.

#include <QDialog>

#include "platform/Layout.h"

class QPlainTextEdit;

namespace quillamet::importer {

class ImportSummaryDialog final : public QDialog {
    Q_OBJECT

public:
    explicit ImportSummaryDialog(const QString& summary, QWidget* parent = nullptr);

    QString summary() const;

private:
    platform::Controls m_controls;
    QPlainTextEdit* m_text;
};

}  // namespace quillamet::importer
