/*
 * Builds three small modal dialogs from twip-based control tables with platform::ApplyLayout, then
 * wires their buttons and text boxes to handlers that record a typed answer before calling
 * accept() or reject(). The name-conflict dialog checks a newly typed name, asking the caller's
 * isStored callback, and ends as Replace, Change or Cancel. The line-edit dialog maps each of its
 * four buttons to a Choice. The sub-heading dialog keeps the last accepted text and hands back the
 * heading as Windows-1252 bytes. CutLongRecipeName is the shared length rule; the analyser window
 * also calls it on its own name box.
 */
#include "analyser/AnalyserDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/CenterWindow.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/StoreMessages.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"
#include "store/text.h"

namespace quillamet::analyser {

namespace {

using platform::BlanksTrimmed;
using platform::ControlKind;
using platform::ControlSpec;
using platform::FixDialog;
constexpr const char* kArial = platform::kArial;


}  // namespace

// Counts the QString's UTF-16 units, so an empty box or one of exactly kMaxRecipeNameLetters
// returns false with no message. Over the limit, the message comes first and then the box is cut.
// setText emits textChanged, so any handler connected to the box runs again, inside this call,
// with the cut text. Example: 53 letters typed give the message, the first 50 are put back, and
// the function returns true.
bool CutLongRecipeName(QWidget* parent, QLineEdit* box) {
    const QString text = box->text();
    if (text.size() <= kMaxRecipeNameLetters) return false;
    platform::ShowMessage(parent,
                          QStringLiteral("50 letters is the maximum for the ") + QLatin1Char('\n') +
                              QStringLiteral("name of the recipe.") + QStringLiteral("\n\n") +
                              QStringLiteral("Please enter it again."),
                          QStringLiteral("There's a Problem"), platform::MsgIcon::Information);
    box->setText(text.left(kMaxRecipeNameLetters));
    return true;
}

// ---- SameFrm ----

namespace {

// Sizes and positions are in twips. The constructor finds these controls by name, so a renamed
// entry must also be renamed in its get calls. The three explaining labels get their text at run
// time from the conflicting name.
const ControlSpec kConflictLayout[] = {
    {.name = "TopLbl", .kind = ControlKind::Label, .left = 120, .top = 120, .width = 6360, .height = 300,
     .family = kArial, .points = 9.75, .bold = true, .underline = true, .align = Qt::AlignHCenter | Qt::AlignTop},
    {.name = "ReplaceCmd", .kind = ControlKind::Button, .left = 120, .top = 600, .width = 2040, .height = 435,
     .family = kArial, .points = 9, .text = "Replace and Save"},
    {.name = "ReplaceLbl", .kind = ControlKind::Label, .left = 2280, .top = 600, .width = 4200, .height = 480,
     .family = kArial, .points = 9, .wrap = true},
    {.name = "ChangeCmd", .kind = ControlKind::Button, .left = 120, .top = 1260, .width = 2040, .height = 435,
     .family = kArial, .points = 9, .text = "Change To: and Save"},
    {.name = "ChangeLbl", .kind = ControlKind::Label, .left = 2280, .top = 1260, .width = 4200, .height = 720,
     .family = kArial, .points = 9, .wrap = true},
    {.name = "NameTxt", .kind = ControlKind::TextBox, .left = 120, .top = 2100, .width = 6360, .height = 360,
     .family = kArial, .points = 9},
    {.name = "CancelCmd", .kind = ControlKind::Button, .left = 120, .top = 2640, .width = 2040, .height = 435,
     .family = kArial, .points = 9, .text = " Cancel"},
    {.name = "CancelLbl", .kind = ControlKind::Label, .left = 2280, .top = 2700, .width = 4200, .height = 300,
     .family = kArial, .points = 9, .text = "Exit and do nothing."},
};

}  // namespace

// m_controls must be built before m_nameTxt is looked up in it. Class members are initialised in
// declaration order, so m_controls has to stay declared before m_nameTxt.
NameConflictDialog::NameConflictDialog(const QString& name, std::function<bool(const std::string&)> isStored,
                                       QWidget* parent)
    : QDialog(parent),
      m_name(name),
      m_isStored(std::move(isStored)),
      m_controls(platform::ApplyLayout(this, kConflictLayout)),
      m_nameTxt(m_controls.get<QLineEdit>(QStringLiteral("NameTxt"))) {
    FixDialog(*this, QStringLiteral("SameFrm"), QStringLiteral("Name Conflict"), 6720, 3600);
    m_controls.get<QLabel>(QStringLiteral("TopLbl"))->setText(name + QStringLiteral(" is already saved."));
    m_controls.get<QLabel>(QStringLiteral("ReplaceLbl"))
        ->setText(QStringLiteral("Replace the stored version of ") + name + QStringLiteral(" with this version."));
    m_controls.get<QLabel>(QStringLiteral("ChangeLbl"))
        ->setText(QStringLiteral("Change the name of ") + name +
                  QStringLiteral(" to a new name.  Type the new name ") +
                  QStringLiteral("in the box below and press the Change To: and Save button."));
    // The box gets the name before textChanged is connected, so NameTxt_Change does not run during
    // construction. m_accepted starts as the same name, so the first refused edit has a text to go
    // back to.
    m_nameTxt->setText(name);
    m_accepted = name;
    connect(m_nameTxt, &QLineEdit::textChanged, this, [this] { NameTxt_Change(); });
    connect(m_controls.get<QPushButton>(QStringLiteral("ReplaceCmd")), &QPushButton::clicked, this,
            [this] { ReplaceCmd_Click(); });
    connect(m_controls.get<QPushButton>(QStringLiteral("ChangeCmd")), &QPushButton::clicked, this,
            [this] { ChangeCmd_Click(); });
    auto* cancel = m_controls.get<QPushButton>(QStringLiteral("CancelCmd"));
    connect(cancel, &QPushButton::clicked, this, [this] { CancelCmd_Click(); });
    // Enter answers safely: Cancel, never Replace and Save, until the cook moves to
    // another button.
    cancel->setDefault(true);
    cancel->setFocus();
}

// Runs on every change of the box. A cut by CutLongRecipeName has already re-entered this handler
// with the shortened text, which ran the storable check and updated m_accepted, so the outer call
// only gives the focus back. A text the store cannot hold is replaced by the last accepted one
// with the box's signals blocked, so the restore does not re-run this handler.
void NameConflictDialog::NameTxt_Change() {
    const QString text = m_nameTxt->text();
    if (CutLongRecipeName(this, m_nameTxt)) {
        m_nameTxt->setFocus();
        return;
    }
    if (!platform::StorableText(this, text, TextUse::RecipeFile, QStringLiteral("a recipe name"))) {
        const QSignalBlocker blocker(m_nameTxt);
        m_nameTxt->setText(m_accepted);
        return;
    }
    m_accepted = text;
}

// Also reached from ChangeCmd_Click when the typed name is the same recipe. m_newName stays as
// that caller left it: empty unless only the letter case changed.
void NameConflictDialog::ReplaceCmd_Click() {
    m_choice = Choice::Replace;
    accept();
}

// Works on trimmed Windows-1252 bytes; a text that does not convert becomes empty and is refused
// as no name. Traced with the name Stew: "Stew " trims to the original and replaces. " stew"
// differs only in case, so stew becomes the new name and the stored recipe is replaced. "Chili",
// when a Chili is stored, is refused. Any other name ends as Change.
void NameConflictDialog::ChangeCmd_Click() {
    const auto bytes = platform::ToCp1252(m_nameTxt->text()).value_or(std::string());
    const std::string trimmed = Trimmed(bytes);
    if (trimmed.empty()) {
        platform::ShowMessage(this, QStringLiteral("You must give your recipe a name."), QStringLiteral("No Name"),
                              platform::MsgIcon::Exclamation);
        m_nameTxt->setFocus();
        return;
    }
    // The original name goes through the same conversion and trimming, so the comparisons below
    // are byte for byte on like terms.
    const std::string original = Trimmed(platform::ToCp1252(m_name).value_or(std::string()));
    if (trimmed == original) {
        ReplaceCmd_Click();  // the user kept the name
        return;
    }
    if (EqualIgnoringCase(trimmed, original)) {
        // Only the letter case changed: it is the same stored recipe, replaced under
        // the name as now typed.
        m_newName = platform::FromCp1252(trimmed);
        ReplaceCmd_Click();
        return;
    }
    // m_isStored may be an empty std::function; then every new name passes this check.
    if (m_isStored && m_isStored(trimmed)) {
        // Saving under a name that is stored as well would end without saving.
        platform::ShowMessage(this,
                              QStringLiteral("A recipe named ") + platform::FromCp1252(trimmed) +
                                  QStringLiteral(" is already saved too.") + QStringLiteral("\n\n") +
                                  QStringLiteral("Type another name, or press Replace and Save."),
                              QStringLiteral("Name Conflict"), platform::MsgIcon::Exclamation);
        m_nameTxt->setFocus();
        return;
    }
    // Only on Change does the dialog close with the trimmed bytes turned back into text as the new
    // name.
    m_newName = platform::FromCp1252(trimmed);
    m_choice = Choice::Change;
    accept();
}

// Only this button sets Cancel; a dialog closed by Escape or the title bar goes through reject()
// alone and leaves m_choice at None.
void NameConflictDialog::CancelCmd_Click() {
    m_choice = Choice::Cancel;
    reject();
}

// ---- EditFrm ----

namespace {

const ControlSpec kLineEditLayout[] = {
    {.name = "InsertCmd", .kind = ControlKind::Button, .left = 120, .top = 120, .width = 1200, .height = 435,
     .family = kArial, .points = 9, .text = "Insert"},
    {.name = "InsertLbl", .kind = ControlKind::Label, .left = 1440, .top = 120, .width = 4800, .height = 495,
     .family = kArial, .points = 9, .wrap = true},
    {.name = "DeleteCmd", .kind = ControlKind::Button, .left = 120, .top = 720, .width = 1200, .height = 435,
     .family = kArial, .points = 9, .text = "Delete"},
    {.name = "DeleteLbl", .kind = ControlKind::Label, .left = 1440, .top = 720, .width = 4800, .height = 495,
     .family = kArial, .points = 9, .wrap = true},
    {.name = "EditCmd", .kind = ControlKind::Button, .left = 120, .top = 1320, .width = 1200, .height = 435,
     .family = kArial, .points = 9, .text = "Replace"},
    {.name = "EditLbl", .kind = ControlKind::Label, .left = 1440, .top = 1320, .width = 4800, .height = 495,
     .family = kArial, .points = 9, .wrap = true},
    {.name = "CancelCmd", .kind = ControlKind::Button, .left = 2580, .top = 2040, .width = 1200, .height = 435,
     .family = kArial, .points = 9, .text = "Cancel"},
};

}  // namespace

// Each of the three labels repeats the picked line in braces. Each gets a white filled background,
// set through the Window role of its palette, which autoFillBackground paints.
LineEditDialog::LineEditDialog(const QString& line, QWidget* parent)
    : QDialog(parent), m_controls(platform::ApplyLayout(this, kLineEditLayout)) {
    FixDialog(*this, QStringLiteral("EditFrm"), QStringLiteral("Edit or Delete"), 6480, 2760);
    const QString labels[][2] = {
        {QStringLiteral("InsertLbl"), QStringLiteral(" Press Insert to insert the next ") +
                                          QStringLiteral("ingredient after {") + line + QStringLiteral("}.")},
        {QStringLiteral("DeleteLbl"), QStringLiteral(" Press Delete to delete {") + line + QStringLiteral("}.")},
        {QStringLiteral("EditLbl"), QStringLiteral(" Press Replace to replace {") + line +
                                        QStringLiteral("} with your next selection.")},
    };
    for (const auto& [name, text] : labels) {
        auto* label = m_controls.get<QLabel>(name);
        label->setText(text);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, Qt::white);
        label->setPalette(pal);
    }
    const std::pair<const char*, Choice> buttons[] = {
        {"InsertCmd", Choice::Insert}, {"DeleteCmd", Choice::Delete}, {"EditCmd", Choice::Replace},
        {"CancelCmd", Choice::Cancel}};
    for (const auto& [name, choice] : buttons) {
        // Copied into a plain local before capture, because structured bindings cannot be captured
        // by lambdas before C++20.
        const Choice c = choice;
        connect(m_controls.get<QPushButton>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                [this, c] { choose(c); });
    }
}

// Every button ends here. m_choice starts at Cancel, so a dialog closed with Escape or the title
// bar also reads as Cancel. Only Cancel rejects; the other three accept.
void LineEditDialog::choose(Choice choice) {
    m_choice = choice;
    if (choice == Choice::Cancel) {
        reject();
    } else {
        accept();
    }
}

// ---- SubHeadFrm ----

namespace {

const ControlSpec kSubHeadingLayout[] = {
    {.name = "Label1", .kind = ControlKind::Label, .left = 120, .top = 120, .width = 4560, .height = 255,
     .family = kArial, .points = 9, .bold = true, .text = "Enter a Sub Heading",
     .align = Qt::AlignHCenter | Qt::AlignTop},
    {.name = "SubHeadTxt", .kind = ControlKind::TextBox, .left = 120, .top = 480, .width = 4560, .height = 360,
     .family = kArial, .points = 9},
    {.name = "DoneCmd", .kind = ControlKind::Button, .left = 120, .top = 1020, .width = 1335, .height = 435,
     .family = kArial, .points = 9, .text = "Done"},
    {.name = "CancelCmd", .kind = ControlKind::Button, .left = 1732, .top = 1020, .width = 1335, .height = 435,
     .family = kArial, .points = 9, .text = "Cancel"},
    {.name = "HelpCmd", .kind = ControlKind::Button, .left = 3345, .top = 1020, .width = 1335, .height = 435,
     .family = kArial, .points = 9, .text = "Help"},
};

}  // namespace

// Keeps a reference to the Help object, so that object must outlive the dialog; the Help button
// calls into it.
SubHeadingDialog::SubHeadingDialog(platform::Help& help, QWidget* parent)
    : QDialog(parent),
      m_help(help),
      m_controls(platform::ApplyLayout(this, kSubHeadingLayout)),
      m_subHeadTxt(m_controls.get<QLineEdit>(QStringLiteral("SubHeadTxt"))) {
    FixDialog(*this, QStringLiteral("SubHeadFrm"), QStringLiteral("Add a Sub list Heading"), 4800, 1680);
    // No control box: the dialog closes through its buttons.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    // Cleared before textChanged is connected, matching the empty m_accepted that a first refused
    // edit goes back to.
    m_subHeadTxt->clear();
    connect(m_subHeadTxt, &QLineEdit::textChanged, this, [this] { SubHeadTxt_Change(); });
    // Return in the box finishes the dialog as Done does.
    connect(m_subHeadTxt, &QLineEdit::returnPressed, this, [this] { DoneCmd_Click(); });
    connect(m_controls.get<QPushButton>(QStringLiteral("DoneCmd")), &QPushButton::clicked, this,
            [this] { DoneCmd_Click(); });
    // Cancel rejects at once, leaving m_done false and heading() empty.
    connect(m_controls.get<QPushButton>(QStringLiteral("CancelCmd")), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_controls.get<QPushButton>(QStringLiteral("HelpCmd")), &QPushButton::clicked, this, [this] {
        // The busy pointer is scoped to the lambda, around the ShowHelpTopic call.
        const platform::BusyPointer busy;
        m_help.ShowHelpTopic(platform::topic::kSubHeadings);
    });
}

// Unlike the recipe name, an over-long heading is not cut. Blanks are trimmed for the count, and a
// text of more than 50 letters is cleared after the message. Clearing fires textChanged again with
// an empty text, which passes both checks and becomes m_accepted. Example: pasting 60 letters
// leaves an empty box, while 50 letters with spaces around them pass.
void SubHeadingDialog::SubHeadTxt_Change() {
    const QString text = m_subHeadTxt->text();
    if (BlanksTrimmed(text).size() > kMaxRecipeNameLetters) {
        platform::ShowMessage(this, QStringLiteral("Max length is 50."), QStringLiteral("Too many Letters"),
                              platform::MsgIcon::Exclamation);
        m_subHeadTxt->clear();
        return;
    }
    // A refused text goes back to the last accepted one with signals blocked, so the restore does
    // not re-enter this handler.
    if (!platform::StorableText(this, text, TextUse::RecipeFile, QStringLiteral("a sub heading"))) {
        const QSignalBlocker blocker(m_subHeadTxt);
        m_subHeadTxt->setText(m_accepted);
        return;
    }
    m_accepted = text;
}

// Takes whatever the box holds, converted to Windows-1252; a text that does not convert gives an
// empty heading. m_done tells the caller that Done was used rather than Cancel.
void SubHeadingDialog::DoneCmd_Click() {
    m_heading = platform::ToCp1252(m_subHeadTxt->text()).value_or(std::string());
    m_done = true;
    accept();
}

}  // namespace quillamet::analyser
