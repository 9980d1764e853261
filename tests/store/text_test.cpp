#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "store/text.h"

using namespace quillamet;

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const auto back = EncodeCp1252(DecodeCp1252(byte));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, byte);
        const auto viaUtf8 = Utf8ToCp1252(Cp1252ToUtf8(byte));
        ASSERT_TRUE(viaUtf8.has_value());
        EXPECT_EQ(*viaUtf8, byte);
    }
}

TEST(Cp1252, MapsTheHighControlsAndRefusesWhatItCannotHold) {
    EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(Cp1252ToUnicode(0x8A), U'\u0160');
    EXPECT_EQ(Cp1252ToUnicode(0x9F), U'\u0178');
    EXPECT_EQ(Cp1252ToUnicode(0x81), U'\u0081');  // undefined byte kept as its C1 control
    EXPECT_EQ(Cp1252ToUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(Cp1252ToUtf8("Caf\xE9"), "Caf\xC3\xA9");
    EXPECT_FALSE(EncodeCp1252(U"\u0100").has_value());   // Ā
    EXPECT_FALSE(Utf8ToCp1252("\xE4\xB8\xAD").has_value());  // a CJK character
    EXPECT_FALSE(Utf8ToCp1252("\xC3").has_value());      // cut UTF-8
    EXPECT_FALSE(Utf8ToCp1252("\xED\xA0\x80").has_value());  // a surrogate, as a command line may hold
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC 5"), std::string("\x80 5"));
}

// The one UTF-8 decoder refuses every form that is not UTF-8, overlong ones among
// them ("\xC0\xAF" would otherwise read as '/').
TEST(Text, DecodesOnlyWellFormedUtf8) {
    const struct {
        const char* bytes;
        bool utf8;
    } cases[] = {
        {"plain", true},           {"\xC2\xBD", true},         {"\xF0\x9F\x8D\xB0", true},  // ½, a shortcake
        {"\xC0\xAF", false},       {"\xC0\x80", false},        {"\xE0\x80\x80", false},      // overlong
        {"\xF0\x80\x80\xAF", false}, {"\xED\xA0\x80", false},    {"\xF4\x90\x80\x80", false},  // surrogate, > U+10FFFF
        {"\xE2\x82", false},       {"\x80", false},            {"\xF8\x88\x80\x80\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8);
        EXPECT_EQ(DecodeUtf8(c.bytes).has_value(), c.utf8);
    }
    EXPECT_FALSE(Utf8ToCp1252("a\xC0\xAF").has_value());
}

TEST(Text, TrimsBlanksOnly) {
    EXPECT_EQ(TrimBlanks("  Egg  "), "Egg");
    EXPECT_EQ(TrimBlanks("\tEgg\r\n"), "\tEgg\r\n");
    EXPECT_EQ(TrimBlanks("    "), "");
    // Outside text is trimmed of white space: blanks, tabs and line ends.
    EXPECT_EQ(TrimSpace(" \tEgg \r\n"), "Egg");
    EXPECT_EQ(TrimSpace("\r\n"), "");
}

TEST(Text, FoldsAccentedLettersAndOrdersTheLists) {
    EXPECT_TRUE(EqualIgnoringCase("\xC9\x8A", "\xE9\x9A"));  // ÉŠ = éš
    EXPECT_TRUE(EqualIgnoringCase("EGG", "egg"));
    EXPECT_FALSE(EqualIgnoringCase("\xD7", "\xF7"));  // × and ÷ are not letters
    EXPECT_FALSE(EqualIgnoringCase("egg", "eggs"));

    std::vector<std::string> names = {"banana", "Apple", "apple", "\xC9" "clair", "cherry", "Banana"};
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return ListOrderLess(a, b); });
    const std::vector<std::string> expected = {"Apple", "apple", "Banana", "banana", "cherry", "\xC9" "clair"};
    EXPECT_EQ(names, expected);
}

TEST(Text, StorableChecksTheCodePageAndTheMarks) {
    struct Case {
        std::u32string text;
        TextUse use;
        bool ok;
        char32_t offending;
    };
    const Case cases[] = {
        {U"Cr\u00E8me br\u00FBl\u00E9e", TextUse::RecipeFile, true, 0},
        {U"Stra\u00DFe", TextUse::OtherText, true, 0},             // ß is an ordinary letter
        {U"Stra\u00DFe", TextUse::RecipeFile, false, U'\u00DF'},   // but the recipe end mark
        {U"Half \u00BC", TextUse::RecipeFile, false, U'\u00BC'},
        {U"Caf\u00C8", TextUse::RecipeFile, false, U'\u00C8'},
        {U"line\u0090", TextUse::RecipeFile, false, U'\u0090'},
        {U"Tea \u2013 green", TextUse::RecipeFile, true, 0},       // en dash is in the code page
        {U"\u0141\u00F3d\u017A", TextUse::OtherText, false, U'\u0141'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Cp1252ToUtf8(EncodeCp1252(c.text).value_or("?"))));
        const auto problem = CheckStorable(c.text, c.use);
        EXPECT_EQ(!problem.has_value(), c.ok);
        if (problem) {
            EXPECT_EQ(problem->character, c.offending);
        }
    }
}
