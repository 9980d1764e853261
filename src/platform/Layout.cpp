/*
 * Builds a window's controls from a layout table and keeps them by name for the window to fetch.
 * ApplyLayout walks the table in order, records every row's place, makes each control except
 * Placed rows through MakeControl, and registers it; place later moves a control to its row's
 * place. Lookups that fail end the program through qFatal, so widget and place never return or use
 * a missing entry.
 */
#include "platform/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/Twips.h"

namespace quillamet::platform {

void Controls::add(const QString& name, QWidget* control) {
    // Empty names are not stored, so captions cannot be looked up; a repeated name keeps the
    // control added last.
    if (!name.isEmpty()) m_byName.insert(name, control);
}

// Every row is kept, Placed ones too, so place can find them; rows with an empty name replace one
// another.
void Controls::addPlace(const ControlSpec& entry) { m_places.insert(QString::fromUtf8(entry.name), entry); }

QWidget* Controls::widget(const QString& name) const {
    QWidget* control = m_byName.value(name, nullptr);
    if (control == nullptr) Missing(name, "control");
    return control;
}

void Controls::place(QWidget* control) const {
    const auto entry = m_places.constFind(control->objectName());
    if (entry == m_places.constEnd()) Missing(control->objectName(), "place in the layout table");
    if (entry->parent != nullptr && *entry->parent != '\0') {
        QWidget* frame = widget(QString::fromUtf8(entry->parent));
        // Moves the control into its row's frame only when it is not there already; the frame must
        // be a control this table made.
        if (control->parentWidget() != frame) control->setParent(frame);
    }
    PlaceTwips(control, entry->left, entry->top, entry->width, entry->height);
}

void Controls::Missing(const QString& name, const char* kind) {
    qFatal("layout: no %s named \"%s\"", kind, qPrintable(name));
}

namespace {

QWidget* Create(const ControlSpec& entry, const QString& text) {
    switch (entry.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(text);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(entry.align);
            label->setWordWrap(entry.wrap);
            return label;
        }
        case ControlKind::Picture: {
            auto* picture = new QLabel;
            picture->setAlignment(Qt::AlignCenter);
            return picture;
        }
        case ControlKind::Button:
            return new QPushButton(text);
        case ControlKind::TextBox: {
            auto* box = new QLineEdit(text);
            // Only the horizontal part of the row's alignment applies to a one-line box.
            box->setAlignment(entry.align & Qt::AlignHorizontal_Mask);
            return box;
        }
        case ControlKind::TextArea:
        case ControlKind::ReadOnlyArea: {
            auto* area = new QPlainTextEdit(text);
            area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            area->setReadOnly(entry.kind == ControlKind::ReadOnlyArea);
            return area;
        }
        case ControlKind::ListBox: {
            auto* list = new QListView;
            list->setUniformItemSizes(true);
            list->setEditTriggers(QAbstractItemView::NoEditTriggers);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            return list;
        }
        case ControlKind::DropDownList: {
            auto* combo = new QComboBox;
            combo->setEditable(false);
            return combo;
        }
        case ControlKind::Frame: {
            auto* frame = new QFrame;
            frame->setFrameShape(QFrame::Box);
            return frame;
        }
        case ControlKind::OptionButton:
            return new QRadioButton(text);
        case ControlKind::CheckBox:
            return new QCheckBox(text);
        case ControlKind::Placed:
            break;
    }
    // Placed, and any value the switch does not name, gives a plain QWidget.
    return new QWidget;
}

}  // namespace

QWidget* MakeControl(QWidget* parent, const ControlSpec& entry) {
    QWidget* control = Create(entry, QString::fromUtf8(entry.text));
    control->setParent(parent);
    control->setObjectName(QString::fromUtf8(entry.name));
    control->setFont(LayoutFont(QString::fromUtf8(entry.family), entry.points, entry.bold, entry.underline));
    // A QColor built from a QRgb is opaque, so 0xFF0000 gives solid red; the colour goes into the
    // text roles of labels, buttons and edit boxes alike.
    if (entry.colour != kDefaultColour) {
        QPalette pal = control->palette();
        const QColor colour(QRgb(static_cast<unsigned>(entry.colour)));
        pal.setColor(QPalette::WindowText, colour);
        pal.setColor(QPalette::ButtonText, colour);
        pal.setColor(QPalette::Text, colour);
        control->setPalette(pal);
    }
    PlaceTwips(control, entry.left, entry.top, entry.width, entry.height);
    return control;
}

Controls ApplyLayout(QWidget* parent, std::span<const ControlSpec> table) {
    Controls made;
    for (const ControlSpec& entry : table) {
        made.addPlace(entry);
        // Placed rows only record their place; the window makes and places those controls itself.
        if (entry.kind == ControlKind::Placed) continue;
        // A row that names a frame must come after that frame's row, since the frame is looked up
        // among the controls made so far.
        QWidget* owner = parent;
        // A parent the table does not hold stops the program (Controls::widget).
        if (entry.parent != nullptr && *entry.parent != '\0') owner = made.widget(QString::fromUtf8(entry.parent));
        QWidget* control = MakeControl(owner, entry);
        made.add(control->objectName(), control);
    }
    return made;
}

}  // namespace quillamet::platform
