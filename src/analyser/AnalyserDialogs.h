#pragma once
// The analyser's small modal dialogs. Each takes its data in the constructor and
// gives its answer through a typed query after exec().
//   NameConflictDialog (given name SameFrm): a recipe of the same name is stored.
//   LineEditDialog (given name EditFrm): insert after, delete or replace a line.
//   SubHeadingDialog (given name SubHeadFrm): a heading line for the ingredient list.

#include <QDialog>

#include <functional>
#include <string>

#include "platform/Layout.h"

class QLineEdit;

namespace quillamet::platform {
class Help;
}

namespace quillamet::analyser {

// The most letters a recipe name (and a sub-heading) may hold.
inline constexpr int kMaxRecipeNameLetters = 50;

// The recipe name's rule: a name of more than 50 letters is told and cut to 50.
// True when the box's text was cut (its change then runs again with the cut text).
bool CutLongRecipeName(QWidget* parent, QLineEdit* box);

class NameConflictDialog final : public QDialog {
    Q_OBJECT

public:
    enum class Choice { None, Replace, Change, Cancel };
    // The analyser's recipe name as typed; whether a name (trimmed bytes) is stored,
    // compared as the save compares it (ignoring case).
    NameConflictDialog(const QString& name, std::function<bool(const std::string&)> isStored,
                       QWidget* parent = nullptr);

    Choice choice() const { return m_choice; }
    // With Change, and with Replace when only the letter case of the name was
    // changed: the new name, trimmed (empty otherwise).
    const QString& newName() const { return m_newName; }

    QLineEdit* nameBox() const { return m_nameTxt; }
    void ReplaceCmd_Click();
    void ChangeCmd_Click();
    void CancelCmd_Click();

private:
    void NameTxt_Change();

    QString m_name;
    std::function<bool(const std::string&)> m_isStored;
    platform::Controls m_controls;
    QLineEdit* m_nameTxt;
    QString m_accepted;
    Choice m_choice = Choice::None;
    QString m_newName;
};

class LineEditDialog final : public QDialog {
    Q_OBJECT

public:
    enum class Choice { Cancel, Insert, Delete, Replace };
    // The picked line's shown text.
    explicit LineEditDialog(const QString& line, QWidget* parent = nullptr);

    Choice choice() const { return m_choice; }
    void choose(Choice choice);

private:
    platform::Controls m_controls;
    Choice m_choice = Choice::Cancel;
};

class SubHeadingDialog final : public QDialog {
    Q_OBJECT

public:
    SubHeadingDialog(platform::Help& help, QWidget* parent = nullptr);

    bool done() const { return m_done; }
    // The heading as typed (Windows-1252 bytes).
    const std::string& heading() const { return m_heading; }

    QLineEdit* headingBox() const { return m_subHeadTxt; }
    void DoneCmd_Click();

private:
    void SubHeadTxt_Change();

    platform::Help& m_help;
    platform::Controls m_controls;
    QLineEdit* m_subHeadTxt;
    QString m_accepted;
    bool m_done = false;
    std::string m_heading;
};

}  // namespace quillamet::analyser
