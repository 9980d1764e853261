#pragma once
// The program's own modal dialogs open through ExecDialog, so that a test can act on
// the dialog instance while it is open, before exec() returns (see DialogHandler).

class QDialog;
class QDialogButtonBox;
class QString;

namespace quillamet::platform {

// Runs the dialog modally (or hands it to the installed handler); returns exec()'s result.
int ExecDialog(QDialog& dialog);

// A dialog of fixed size in twips with its given name and caption, in Arial, centred
// on the screen.
void FixDialog(QDialog& dialog, const QString& objectName, const QString& caption, double widthTwips,
               double heightTwips);

// OK and Cancel (OkCmd, CancelCmd), accepting and rejecting the dialog; the dialog
// places the box in its layout.
QDialogButtonBox* OkCancelButtons(QDialog& dialog);

class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    virtual int exec(QDialog& dialog) = 0;
};

// Installs a handler for its lifetime; the previous one comes back afterwards.
class ScopedDialogHandler {
public:
    explicit ScopedDialogHandler(DialogHandler& handler);
    ~ScopedDialogHandler();
    ScopedDialogHandler(const ScopedDialogHandler&) = delete;
    ScopedDialogHandler& operator=(const ScopedDialogHandler&) = delete;

private:
    DialogHandler* m_previous;
};

}  // namespace quillamet::platform
