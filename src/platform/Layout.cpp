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
    if (!name.isEmpty()) m_byName.insert(name, control);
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
    }
    return new QWidget;
}

}  // namespace

QWidget* MakeControl(QWidget* parent, const ControlSpec& entry) {
    QWidget* control = Create(entry, QString::fromUtf8(entry.text));
    control->setParent(parent);
    control->setObjectName(QString::fromUtf8(entry.name));
    control->setFont(LayoutFont(QString::fromUtf8(entry.family), entry.points, entry.bold, entry.underline));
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
        QWidget* owner = parent;
        if (entry.parent != nullptr && *entry.parent != '\0') {
            if (QWidget* frame = made.widget(QString::fromUtf8(entry.parent))) owner = frame;
        }
        QWidget* control = MakeControl(owner, entry);
        made.add(control->objectName(), control);
    }
    return made;
}

}  // namespace quillamet::platform
