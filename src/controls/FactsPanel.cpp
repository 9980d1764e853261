/*
 * Builds and fills the Nutrition Facts label for one of four window variants. The constructor
 * creates a label for each row of the core's table whose mask has the variant's bit, keeping the
 * value rows by object name so label(), text() and setText() reach them. Names not made for the
 * variant are ignored. Figures arrive as the core's byte texts: setFacts converts each, adjusts
 * its percent suffix and shrinks a font that overflows, and texts() reads everything back in the
 * core's form. paintEvent draws the table's rules over the yellow background, while a sibling
 * AdditionalInfoBlock holds the three share lines and the calories note.
 */
#include "controls/FactsPanel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <string_view>

#include "nutrition/label_layout.h"
#include "nutrition/numbers.h"
#include "platform/Fonts.h"
#include "platform/Layout.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"

namespace quillamet::controls {

namespace {

using platform::TwipsToPixels;

QString FromCore(std::string_view bytes) { return platform::FromCp1252(bytes); }
// The panel's texts all came from the core, so they always convert back.
std::string ToCore(const QString& text) { return platform::ToCp1252(text).value_or(std::string()); }

// The variant's bit in the masks of the core's label table.
unsigned VariantBit(FactsPanel::Variant v) {
    switch (v) {
        case FactsPanel::Variant::Analyser:
            return label_layout::kAnalyser;
        case FactsPanel::Variant::Viewer:
            return label_layout::kViewer;
        case FactsPanel::Variant::Browser:
            return label_layout::kBrowser;
        case FactsPanel::Variant::Wizard:
            return label_layout::kWizard;
    }
    // A value outside the enum gets no bit, so the constructor would make no rows and paintEvent
    // would draw no rules.
    return 0;
}

// The core names the label's families as the layouts do, so a family passes
// through unchanged; the platform's font set knows each by the same string.
constexpr bool SameFamily(const char* core, const char* platform) {
    // constexpr so the checks below run at compile time; a family name that differs between the
    // core and the platform stops the build.
    return std::string_view(core) == std::string_view(platform);
}
static_assert(SameFamily(label_layout::kArial, platform::kArial));
static_assert(SameFamily(label_layout::kMsSansSerif, platform::kMsSansSerif));
static_assert(SameFamily(label_layout::kSmallFonts, platform::kSmallFonts));
static_assert(SameFamily(label_layout::kAbadiCondensed, platform::kAbadiCondensed));

// A row of the label's table as a layout row: a plain-text label.
platform::ControlSpec Entry(const label_layout::LabelText& row) {
    // A centred row is aligned to the horizontal centre and any other to the left; both are
    // aligned to the top.
    return {.name = row.name,
            .kind = platform::ControlKind::Label,
            .left = row.left,
            .top = row.top,
            .width = row.width,
            .height = row.height,
            .family = row.family,
            .points = row.points,
            .bold = row.bold,
            .text = row.caption,
            .align = (row.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop,
            .wrap = row.wrap};
}

// Only the wizard has no additional block.
bool HasLines(FactsPanel::Variant v) { return v != FactsPanel::Variant::Wizard; }

// A figure wider than its place (a huge recipe's grams) is set smaller until it fits,
// so it is never cut or run into the next; an ordinary figure keeps the layout's font.
void FitToPlace(QLabel* value) {
    // The font the layout gave is kept in a property, so each call starts from it rather than from
    // an already shrunk font, and a figure that becomes short again gets its full size back.
    QVariant placed = value->property("placedFont");
    if (!placed.isValid()) {
        placed = value->font();
        value->setProperty("placedFont", placed);
    }
    QFont font = placed.value<QFont>();
    const int room = value->contentsRect().width();
    // Steps down by half a point while the text is wider than the room, stopping at 4 points: an
    // 8-point figure can shrink through 7.5, 7.0 … to 4.0, at most eight steps.
    while (!value->text().isEmpty() && QFontMetricsF(font).horizontalAdvance(value->text()) > room &&
           font.pointSizeF() > 4) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    // Sets the font only when it changed, so an ordinary figure leaves the label untouched.
    if (font != value->font()) value->setFont(font);
}

}  // namespace

FactsPanel::FactsPanel(Variant variant, QWidget* parent) : QWidget(parent), m_variant(variant) {
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    // Needed for the palette's window colour, a pale yellow, to be painted behind the labels.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    for (const label_layout::LabelText& row : label_layout::Texts()) {
        if ((row.forms & VariantBit(variant)) == 0) continue;
        auto* label = static_cast<QLabel*>(platform::MakeControl(this, Entry(row)));
        // Only value rows are kept by name; captions are never reached through label(), text() or
        // setText().
        if (row.isValue()) m_labels.insert(label->objectName(), label);
    }

    // The block takes the panel's parent, not the panel, which makes it a sibling the owner can
    // place; with no parent the destructor deletes it.
    if (HasLines(variant)) m_additional = new AdditionalInfoBlock(parent);
}

// m_additional is a QPointer, so a block already destroyed with its parent reads as null here and
// is not deleted twice.
FactsPanel::~FactsPanel() {
    // With a parent the block goes with it; without one the panel owns it.
    if (m_additional && !m_additional->parent()) delete m_additional;
}

// An unknown name gives nullptr, so text() returns an empty string and setText() does nothing.
QLabel* FactsPanel::label(const QString& name) const { return m_labels.value(name, nullptr); }

QString FactsPanel::text(const QString& name) const {
    const QLabel* l = label(name);
    return l ? l->text() : QString();
}

void FactsPanel::setText(const QString& name, const QString& text) {
    if (QLabel* l = label(name)) l->setText(text);
}

void FactsPanel::showTexts(const PanelTexts& texts) {
    // An empty name or second serving line leaves the current text in place, while the first
    // serving line is always overwritten.
    if (!texts.lblName.empty()) setText(QStringLiteral("lblName"), platform::Shown(texts.lblName));
    setText(QStringLiteral("lbl1M"), platform::Shown(texts.lbl1M));
    if (!texts.lbl2M.empty()) setText(QStringLiteral("lbl2M"), platform::Shown(texts.lbl2M));
    // Fields() pairs each label name with a pointer to the FactsTexts member holding its text.
    for (const auto& [name, member] : FactsTexts::Fields()) {
        setText(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
                platform::Shown(texts.values.*member));
    }
    if (m_additional != nullptr) m_additional->setLines(texts.additional);
}

QString FactsPanel::PercentSuffix(Variant variant, const QString& percentLabel) {
    if (variant == Variant::Wizard &&
        (percentLabel == QLatin1String("lblFP") || percentLabel == QLatin1String("lblCP") ||
         percentLabel == QLatin1String("lblSP") || percentLabel == QLatin1String("lblTCP"))) {
        return QStringLiteral(" %");
    }
    return QStringLiteral("%");
}

void FactsPanel::setFacts(const FactsTexts& facts) {
    for (const auto& [name, member] : FactsTexts::Fields()) {
        const QString labelName = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        QString text = FromCore(facts.*member);
        // The core writes "%"; the wizard's label puts a blank before some of them.
        if (text.endsWith(QLatin1Char('%'))) {
            text.chop(1);
            text += PercentSuffix(m_variant, labelName);
        }
        setText(labelName, text);
        if (QLabel* value = label(labelName)) FitToPlace(value);
    }
}

void FactsPanel::ClearFacts() {
    // An empty FactsTexts runs through setFacts, so the value labels also get their fonts
    // re-fitted.
    setFacts(FactsTexts{});
    setText(QStringLiteral("lblName"), {});
    setText(QStringLiteral("lbl1M"), {});
    setText(QStringLiteral("lbl2M"), {});
    if (m_additional) m_additional->clear();
    m_totals = {};
}

void FactsPanel::ShowFacts(const NutrientTotals& totals) {
    m_totals = totals;
    // The qualified name reaches the core's free function; unqualified, lookup would find this
    // member.
    setFacts(quillamet::ShowFacts(totals));
}

void FactsPanel::IngredientFacts(const IngredientRecord& record, CaloriesMode calories) {
    const PanelTexts panel = IngredientPanel(record, calories);
    // The totals are worked out from the same record and calories mode as the texts, so totals()
    // matches what is shown.
    m_totals = quillamet::IngredientFacts(record, calories);
    setText(QStringLiteral("lblName"), FromCore(panel.lblName));
    setText(QStringLiteral("lbl1M"), FromCore(panel.lbl1M));
    setText(QStringLiteral("lbl2M"), FromCore(panel.lbl2M));
    setFacts(panel.values);
    if (m_additional) m_additional->setLines(panel.additional);
}

bool FactsPanel::UpdateAdditionalInfo(bool recipeHasLines, CaloriesMode calories) {
    if (!m_additional) return false;
    // Reads back what the labels show now, so the lines follow the displayed texts and not
    // m_totals.
    const FactsTexts shown = texts().values;
    if (auto info = quillamet::UpdateAdditionalInfo(shown, calories)) {
        m_additional->setLines(*info);
        return true;
    }
    switch (m_variant) {
        case Variant::Analyser:
            // Once a figure has been shown and the last line is gone: zero shares.
            if (!recipeHasLines && ReadNumber(shown.lblCals).has_value()) {
                m_additional->setLines(NoLinesAdditionalInfo());
            }
            break;
        case Variant::Browser:
            m_additional->clear();
            break;
        case Variant::Viewer:
        case Variant::Wizard:
            break;
    }
    return false;
}

PanelTexts FactsPanel::texts() const {
    PanelTexts out;
    out.lblName = ToCore(text(QStringLiteral("lblName")));
    out.lbl1M = ToCore(text(QStringLiteral("lbl1M")));
    out.lbl2M = ToCore(text(QStringLiteral("lbl2M")));
    for (const auto& [name, member] : FactsTexts::Fields()) {
        out.values.*member = ToCore(text(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))));
    }
    if (m_additional) out.additional = m_additional->lines();
    return out;
}

void FactsPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    const unsigned bit = VariantBit(m_variant);
    for (const label_layout::LabelRule& rule : label_layout::Rules()) {
        if ((rule.forms & bit) == 0) continue;
        QPen pen(Qt::black);
        pen.setWidth(rule.pen);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        // A wide pen grows downwards from the rule's top, as the label's rules do.
        const qreal y = TwipsToPixels(rule.top) + rule.pen / 2.0;
        // Each rule runs from its own left edge to the same right edge, kScreenRight.
        painter.drawLine(QPointF(TwipsToPixels(rule.left), y), QPointF(TwipsToPixels(label_layout::kScreenRight), y));
    }
}

AdditionalInfoBlock::AdditionalInfoBlock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AdditionalInfo"));
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    const QFont heading = platform::LayoutFont(QStringLiteral("Arial"), 9, true, true);
    auto* title = new QLabel(QStringLiteral("Additional Information:"), this);
    title->setFont(heading);
    // The heading is 225 twips tall; the three lines below it start at 315, 630 and 945 twips,
    // each 225 twips tall.
    title->setGeometry(0, 0, TwipsToPixels(kWidthTwips), TwipsToPixels(225));

    const char* names[] = {"Label24", "Label23", "Label21"};
    const QFont lineFont = platform::LayoutFont(QStringLiteral("Arial"), 8.25);
    for (int i = 0; i < 3; ++i) {
        auto* line = new QLabel(this);
        line->setObjectName(QString::fromLatin1(names[i]));
        line->setFont(lineFont);
        line->setTextFormat(Qt::PlainText);
        line->setGeometry(0, TwipsToPixels(315 * (i + 1)), TwipsToPixels(kWidthTwips), TwipsToPixels(225));
        // The lines are stored in fat, carbohydrate, protein order, the order setLines and lines()
        // use.
        m_lines[static_cast<std::size_t>(i)] = line;
    }
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("CaloriesNote"));
    m_note->setFont(lineFont);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setGeometry(0, TwipsToPixels(kNoteTopTwips), TwipsToPixels(kWidthTwips), TwipsToPixels(kNoteHeightTwips));
}

void AdditionalInfoBlock::setLines(const AdditionalInfo& info) {
    m_lines[0]->setText(FromCore(info.fat));
    m_lines[1]->setText(FromCore(info.carbohydrate));
    m_lines[2]->setText(FromCore(info.protein));
    m_note->setText(FromCore(info.calories));
}

void AdditionalInfoBlock::clear() {
    for (QLabel* line : m_lines) line->clear();
    m_note->clear();
}

// Returns the texts in the order setLines takes them, so setLines(lines()) shows the same block
// again.
AdditionalInfo AdditionalInfoBlock::lines() const {
    return {ToCore(m_lines[0]->text()), ToCore(m_lines[1]->text()), ToCore(m_lines[2]->text()),
            ToCore(m_note->text())};
}

}  // namespace quillamet::controls
