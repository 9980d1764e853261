#include "printing/RecipePrint.h"

#include <QPrinter>
#include <QString>

#include "platform/PrinterDevice.h"
#include "platform/TextEdge.h"
#include "recipe/label_drawing.h"

namespace quillamet::printing {

namespace {

using namespace recipe_page;
using platform::FromCp1252;
using platform::PrinterDevice;

using platform::Text;

void SetFont(PrinterDevice& device, const PageFont& font) {
    device.setFont(Text(font.face), font.points, font.bold, font.underline);
}

void PrintAt(PrinterDevice& device, const PlacedText& text) {
    SetFont(device, text.font);
    device.setCurrentX(text.x);
    device.setCurrentY(text.y);
    device.printText(Text(text.text));
}

// Prints lines one below the other from the current position; a line that would
// pass the bottom of the paper starts a new page first, at the same x.
class Flow {
public:
    explicit Flow(PrinterDevice& device) : m_device(device) {
        // Continued pages start where the title stands on the first, and every page
        // keeps as much paper free at its bottom.
        const Origin origin{device.originLeft(), device.originTop()};
        m_top = TitleTop(origin);
        const double margin = m_top - origin.top;
        m_bottom = origin.top + device.pageHeight() - margin;
    }

    void print(double x, const QString& line) {
        if (m_device.currentY() + m_device.lineHeight() > m_bottom && m_device.currentY() > m_top) {
            m_device.newPage();
            m_device.setCurrentY(m_top);
        }
        m_device.setCurrentX(x);
        m_device.printText(line);
    }

private:
    PrinterDevice& m_device;
    double m_top = 0;
    double m_bottom = 0;
};

void PrintWrapped(PrinterDevice& device, Flow& flow, std::string_view text) {
    // The text column's left becomes x = 0, so every line starts at the same
    // indentation, on this page and the next.
    const double left = device.originLeft();
    device.setOrigin(left - kTextLeft, device.originTop());
    const TextWidth measure = [&device](std::string_view line) { return device.textWidth(Text(line)); };
    for (const std::string& line : WrapDirections(text, kDirectionsWidth, measure)) flow.print(0, Text(line));
    device.setOrigin(left, device.originTop());
}

// Today's label at the classic label's place, laid out with the printer's measures.
void PrintCurrentLabel(PrinterDevice& device, const CurrentLabelPage& label) {
    const FontTextWidth measure = [&device](const PageFont& font, std::string_view text) {
        SetFont(device, font);
        return device.textWidth(Text(text));
    };
    const LabelDrawing drawing = DrawCurrentLabel(label, measure);
    for (const PlacedBar& bar : drawing.bars) {
        device.fillRectangle(kBoxLeft + bar.left, kBoxTop + bar.top, kBoxLeft + bar.left + bar.width,
                             kBoxTop + bar.top + bar.height);
    }
    for (PlacedText text : drawing.texts) {
        text.x += kBoxLeft;
        text.y += kBoxTop;
        PrintAt(device, text);
    }
}

}  // namespace

bool PrintRecipe(const RecipePage& page, QPrinter& printer) {
    // The document's name (a PDF's title) is the recipe's, set before the page opens.
    if (printer.docName().isEmpty()) printer.setDocName(platform::FromCp1252(page.title));
    PrinterDevice device(printer);
    if (!device.isOpen()) return false;

    const Origin origin = PageOrigin(device.pageWidth(), device.pageHeight());
    device.setOrigin(origin.left, origin.top);

    if (page.currentLabel) {
        PrintCurrentLabel(device, *page.currentLabel);
        PrintAt(device, PlacedText{kTextLeft, TitleTop(origin), kTitleFont, page.title});
        device.setUnderline(false);
    } else {
        device.setPenWidth(kBoxPen);
        device.rectangle(kBoxLeft, kBoxTop, kBoxLeft + kBoxWidth, kBoxTop + kBoxHeight);

        PrintAt(device, PlacedText{kTextLeft, TitleTop(origin), kTitleFont, page.title});
        device.setUnderline(false);

        for (const PlacedText& text : page.panelTexts) PrintAt(device, text);
        for (const PlacedRule& rule : page.panelRules) {
            device.setPenWidth(rule.pen);
            device.line(rule.x1, rule.y, rule.x2, rule.y);
        }
        for (const PlacedText& text : page.additional) PrintAt(device, text);
    }
    if (!page.textColumn) return device.endDocument();

    Flow flow(device);
    PrintAt(device, PlacedText{kTextLeft, kBoxTop, kHeadingFont, std::string(kIngredientsHeading)});
    flow.print(kTextLeft, QString());

    for (const RecipePageLine& line : page.lines) {
        SetFont(device, line.subHeading ? kSubHeadingFont : kLineFont);
        flow.print(kTextLeft, Text(line.text));
    }

    SetFont(device, kLineFont);
    flow.print(kTextLeft, QString());
    SetFont(device, kHeadingFont);
    flow.print(kTextLeft, Text(kDirectionsHeading));
    SetFont(device, kLineFont);

    PrintWrapped(device, flow, page.directions);
    return device.endDocument();
}

}  // namespace quillamet::printing
