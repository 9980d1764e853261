#include "controls/FactsPanel.h"

#include <QPainter>
#include <QPen>

#include "nutrition/numbers.h"
#include "platform/Fonts.h"
#include "platform/Layout.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"

namespace quillamet::controls {

namespace {

constexpr int kRuleRight = 2520;
constexpr int kValueHeight = 240;
constexpr int kFootnoteDrop = 45;

using platform::TwipsToPixels;

QString FromCore(std::string_view bytes) { return platform::FromCp1252(bytes); }
// The panel's texts all came from the core, so they always convert back.
std::string ToCore(const QString& text) { return platform::ToCp1252(text).value_or(std::string()); }

struct Rule {
    int top;
    int left;
    int pen;
};

// The rules of the label, top to bottom.
constexpr Rule kRules[] = {
    {525, 0, 3},  {1365, 0, 4}, {1575, 0, 1}, {1860, 0, 1}, {2160, 0, 3}, {2430, 0, 1}, {2790, 120, 1},
    {3150, 0, 1}, {3510, 0, 1}, {3855, 0, 1}, {4380, 120, 1}, {4710, 0, 1}, {5100, 0, 4},
};

unsigned VariantBit(FactsPanel::Variant v) { return 1u << static_cast<unsigned>(v); }

constexpr unsigned kAnalyser = 1u << 0;
constexpr unsigned kViewer = 1u << 1;
constexpr unsigned kBrowser = 1u << 2;
constexpr unsigned kWizard = 1u << 3;
constexpr unsigned kAll = kAnalyser | kViewer | kBrowser | kWizard;
constexpr unsigned kIngredientForms = kBrowser | kWizard;

using platform::ControlKind;
using platform::ControlSpec;
constexpr auto kLabel = ControlKind::Label;
constexpr const char* kArial = platform::kArial;
constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;

// One label of the panel and the variants that show it: where the variants differ,
// each form is its own row.
struct PanelLabel {
    unsigned variants;
    ControlSpec entry;
};

ControlSpec Caption(const char* text, int left, int top, int width, int height, const char* family, double points,
                    bool bold = false) {
    return {.kind = kLabel, .left = double(left), .top = double(top), .width = double(width), .height = double(height),
            .family = family, .points = points, .bold = bold, .text = text};
}

ControlSpec Value(const char* name, int left, int top, int width) {
    return {.name = name, .kind = kLabel, .left = double(left), .top = double(top), .width = double(width),
            .height = double(kValueHeight), .family = kArial, .points = 9};
}

ControlSpec Wrapped(ControlSpec entry, Qt::Alignment align = kTopLeft) {
    entry.wrap = true;
    entry.align = align;
    return entry;
}

// The labels of the label, top to bottom. The fat amount and percent stand a little
// lower than their caption; the footnote stands a few twips under the thick rule so
// the rule does not cut into its first line.
const PanelLabel kPanelLabels[] = {
    {kAnalyser, Wrapped({.name = "lblName", .kind = kLabel, .left = 105, .top = 60, .width = 2385, .height = 375,
                         .family = platform::kMsSansSerif, .points = 8.25, .bold = true},
                        Qt::AlignHCenter | Qt::AlignTop)},
    {kViewer, Wrapped({.name = "lblName", .kind = kLabel, .left = 105, .top = 60, .width = 2385, .height = 375,
                       .family = kArial, .points = 9, .bold = true},
                      Qt::AlignHCenter | Qt::AlignTop)},
    {kIngredientForms, Wrapped({.name = "lblName", .kind = kLabel, .left = 105, .top = 0, .width = 2385,
                                .height = 450, .family = platform::kAbadiCondensed, .points = 9.75},
                               Qt::AlignHCenter | Qt::AlignTop)},
    {kAll, Caption(" Nutrition Facts", 0, 525, 2520, 330, kArial, 14.25, true)},
    {kIngredientForms, Caption("Serving Size", 15, 850, 1020, kValueHeight, kArial, 9)},
    {kIngredientForms, Value("lbl1M", 1050, 850, 1470)},
    {kIngredientForms, Value("lbl2M", 1050, 1060, 1470)},
    {kAnalyser | kViewer, Caption(" Per Serving", 15, 840, 2505, kValueHeight, kArial, 9)},
    {kAnalyser | kViewer, Value("lbl1M", 210, 1050, 2310)},
    {kAll, Caption(" Amount Per Serving", 15, 1395, 2505, 180, platform::kSmallFonts, 6.75, true)},
    {kAll, Caption(" Calories", 15, 1620, 1000, kValueHeight, kArial, 8.25, true)},
    {kAll, Value("lblCals", 1890, 1620, 630)},
    {kAll, Caption("Calories from Fat", 105, 1920, 1700, kValueHeight, kArial, 9)},
    {kAll, Value("lblFCals", 1890, 1920, 630)},
    {kIngredientForms, Caption("% Daily Value *", 1470, 2220, 1050, 200, platform::kSmallFonts, 6.75)},
    {kAnalyser | kViewer, Caption("% Daily Value *", 1470, 2220, 1050, 200, kArial, 6.75)},
    {kAll, Caption(" Total Fat", 15, 2490, 845, kValueHeight, kArial, 9, true)},
    {kAll, Value("lblFg", 860, 2520, 1890 - 860)},
    {kAll, Value("lblFP", 1890, 2520, kRuleRight - 1890)},
    {kAll, Caption("Saturated Fat", 120, 2850, 1155, kValueHeight, kArial, 9)},
    {kAll, Value("lblSFg", 1275, 2850, 1890 - 1275)},
    {kAll, Value("lblSFP", 1890, 2850, kRuleRight - 1890)},
    {kAll, Caption(" Cholesterol", 15, 3240, 1080, kValueHeight, kArial, 9, true)},
    {kAll, Value("lblCg", 1095, 3240, 1890 - 1095)},
    {kAll, Value("lblCP", 1890, 3240, kRuleRight - 1890)},
    {kAll, Caption(" Sodium", 15, 3600, 735, kValueHeight, kArial, 9, true)},
    {kAll, Value("lblSg", 750, 3600, 1890 - 750)},
    {kAll, Value("lblSP", 1890, 3600, kRuleRight - 1890)},
    {kAll, Value("lblTCg", 1260, 4110, 1890 - 1260)},
    {kAll, Value("lblTCP", 1890, 4110, kRuleRight - 1890)},
    {kAll, Caption("Dietary Fiber", 120, 4440, 1080, kValueHeight, kArial, 9)},
    {kAll, Value("lblTFg", 1200, 4440, 1890 - 1200)},
    {kAll, Value("lblTFP", 1890, 4440, kRuleRight - 1890)},
    {kAll, Caption(" Protein", 15, 4800, 720, kValueHeight, kArial, 9, true)},
    {kAll, Value("lblPg", 735, 4800, 1890 - 735)},
    {kAll, Value("lblPP", 1890, 4800, kRuleRight - 1890)},
    {kAnalyser | kIngredientForms, Wrapped(Caption("Total Carbohydrate", 45, 3900, 1170, 480, kArial, 9, true))},
    {kAnalyser | kIngredientForms,
     Wrapped(Caption("* Percent Daily Values based on a 2,000 calorie diet.  Your daily values may differ.", 75,
                     5100 + kFootnoteDrop, 2430, 660, kArial, 9))},
    {kViewer, Caption(" Total ", 15, 3900, 1200, kValueHeight, kArial, 9, true)},
    {kViewer, Caption(" Carbohydrate", 15, 4110, 1230, kValueHeight, kArial, 9, true)},
    {kViewer, Caption("*Percent Daily Values based", 120, 5100 + kFootnoteDrop, 2400, kValueHeight, kArial, 9)},
    {kViewer, Caption("on a 2,000 calorie diet.  Your", 105, 5310 + kFootnoteDrop, 2415, kValueHeight, kArial, 9)},
    {kViewer, Caption("daily values may differ.", 120, 5520 + kFootnoteDrop, 2400, kValueHeight, kArial, 9)},
};

bool HasLines(FactsPanel::Variant v) { return v != FactsPanel::Variant::Wizard; }

}  // namespace

FactsPanel::FactsPanel(Variant variant, QWidget* parent) : QWidget(parent), m_variant(variant) {
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    for (const PanelLabel& row : kPanelLabels) {
        if ((row.variants & VariantBit(variant)) == 0) continue;
        auto* label = static_cast<QLabel*>(platform::MakeControl(this, row.entry));
        if (*row.entry.name != '\0') m_labels.insert(label->objectName(), label);
    }

    if (HasLines(variant)) m_additional = new AdditionalInfoBlock(parent);
}

FactsPanel::~FactsPanel() {
    // With a parent the block goes with it; without one the panel owns it.
    if (m_additional && !m_additional->parent()) delete m_additional;
}

QLabel* FactsPanel::label(const QString& name) const { return m_labels.value(name, nullptr); }

QString FactsPanel::text(const QString& name) const {
    const QLabel* l = label(name);
    return l ? l->text() : QString();
}

void FactsPanel::setText(const QString& name, const QString& text) {
    if (QLabel* l = label(name)) l->setText(text);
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
    }
}

void FactsPanel::ClearFacts() {
    setFacts(FactsTexts{});
    setText(QStringLiteral("lblName"), {});
    setText(QStringLiteral("lbl1M"), {});
    setText(QStringLiteral("lbl2M"), {});
    if (m_additional) m_additional->clear();
    m_totals = {};
}

void FactsPanel::ShowFacts(const NutrientTotals& totals) {
    m_totals = totals;
    setFacts(quillamet::ShowFacts(totals));
}

void FactsPanel::IngredientFacts(const IngredientRecord& record) {
    const PanelTexts panel = IngredientPanel(record);
    m_totals = quillamet::IngredientFacts(record);
    setText(QStringLiteral("lblName"), FromCore(panel.lblName));
    setText(QStringLiteral("lbl1M"), FromCore(panel.lbl1M));
    setText(QStringLiteral("lbl2M"), FromCore(panel.lbl2M));
    setFacts(panel.values);
    if (m_additional) m_additional->setLines(panel.additional);
}

bool FactsPanel::UpdateAdditionalInfo(bool recipeHasLines) {
    if (!m_additional) return false;
    const FactsTexts shown = texts().values;
    if (auto info = quillamet::UpdateAdditionalInfo(shown)) {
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
    for (const Rule& rule : kRules) {
        QPen pen(Qt::black);
        pen.setWidth(rule.pen);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        // A wide pen grows downwards from the rule's top, as the label's rules do.
        const qreal y = TwipsToPixels(rule.top) + rule.pen / 2.0;
        painter.drawLine(QPointF(TwipsToPixels(rule.left), y), QPointF(TwipsToPixels(kRuleRight), y));
    }
}

AdditionalInfoBlock::AdditionalInfoBlock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AdditionalInfo"));
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    const QFont heading = platform::LayoutFont(QStringLiteral("Arial"), 9, true, true);
    auto* title = new QLabel(QStringLiteral("Additional Information:"), this);
    title->setFont(heading);
    title->setGeometry(0, 0, TwipsToPixels(kWidthTwips), TwipsToPixels(225));

    const char* names[] = {"Label24", "Label23", "Label21"};
    const QFont lineFont = platform::LayoutFont(QStringLiteral("Arial"), 8.25);
    for (int i = 0; i < 3; ++i) {
        auto* line = new QLabel(this);
        line->setObjectName(QString::fromLatin1(names[i]));
        line->setFont(lineFont);
        line->setTextFormat(Qt::PlainText);
        line->setGeometry(0, TwipsToPixels(315 * (i + 1)), TwipsToPixels(kWidthTwips), TwipsToPixels(225));
        m_lines[static_cast<std::size_t>(i)] = line;
    }
}

void AdditionalInfoBlock::setLines(const AdditionalInfo& info) {
    m_lines[0]->setText(FromCore(info.fat));
    m_lines[1]->setText(FromCore(info.carbohydrate));
    m_lines[2]->setText(FromCore(info.protein));
}

void AdditionalInfoBlock::clear() {
    for (QLabel* line : m_lines) line->clear();
}

AdditionalInfo AdditionalInfoBlock::lines() const {
    return {ToCore(m_lines[0]->text()), ToCore(m_lines[1]->text()), ToCore(m_lines[2]->text())};
}

}  // namespace quillamet::controls
