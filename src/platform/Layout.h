#pragma once
// A window's controls as one table: name, kind, place and size in twips, font, text
// and colour. ApplyLayout makes every control of a table inside a parent, names it,
// places it and gives it its font; the window then wires the controls by name.

#include <QHash>
#include <QString>
#include <QWidget>

#include <span>

#include "platform/Fonts.h"

namespace quillamet::platform {

enum class ControlKind {
    Label,          // QLabel, plain text
    Button,         // QPushButton
    TextBox,        // QLineEdit
    TextArea,       // QPlainTextEdit, several lines, wrapped
    ReadOnlyArea,   // QPlainTextEdit, read-only
    ListBox,        // QListView (the owner gives it its model)
    DropDownList,   // QComboBox, not editable
    Frame,          // QFrame with a box border
    Picture,        // QLabel showing a pixmap
    OptionButton,   // QRadioButton
    CheckBox,       // QCheckBox
    Placed,         // a control the window makes itself (a command bar, a spinner, the
                    // label): the table holds its place, Controls::place puts it there
};

inline constexpr int kDefaultColour = -1;

struct ControlSpec {
    const char* name = "";  // the given name, set as the object name; "" for a plain caption
    ControlKind kind = ControlKind::Label;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    const char* family = kMsSansSerif;
    double points = 8.25;
    bool bold = false;
    bool underline = false;
    const char* text = "";       // caption, UTF-8
    int colour = kDefaultColour;  // text colour 0xRRGGBB
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = false;            // labels: word wrap
    const char* parent = "";      // the name of a control of the same table to sit in (a Frame); "" for the parent
};

// The controls one table made, by name. Plain captions are kept under "". A name the
// table does not hold, or a control of another kind than asked for, is a programming
// error: the lookup stops the program at once, naming the control.
class Controls {
public:
    void add(const QString& name, QWidget* control);
    void addPlace(const ControlSpec& entry);
    QWidget* widget(const QString& name) const;
    template <typename T>
    T* get(const QString& name) const {
        T* control = qobject_cast<T*>(widget(name));
        if (control == nullptr) Missing(name, T::staticMetaObject.className());
        return control;
    }
    // Puts a control where the table's entry of the control's object name says (a
    // Placed one the window made, or one the table made, back in its place), inside
    // that entry's frame when it names one.
    void place(QWidget* control) const;
    qsizetype size() const { return m_byName.size(); }

private:
    [[noreturn]] static void Missing(const QString& name, const char* kind);

    QHash<QString, QWidget*> m_byName;
    QHash<QString, ControlSpec> m_places;
};

// Makes the table's controls as children of the parent (or of a frame of the same
// table named in `parent`), in table order, and returns them by name.
Controls ApplyLayout(QWidget* parent, std::span<const ControlSpec> table);

// Makes the control of one row of a layout table inside the parent.
QWidget* MakeControl(QWidget* parent, const ControlSpec& entry);

}  // namespace quillamet::platform
