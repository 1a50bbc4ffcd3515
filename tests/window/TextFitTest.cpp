// Every text of every language file shipped beside the program fits its control, at
// 96 and 144 dpi, measured with the font the control really uses: a translation
// that is too long fails here, not on a user's screen.

#include "window/DesignFonts.h"
#include "window/FormDesign.h"
#include "window/LanguageCaptions.h"
#include "window/ListColumns.h"
#include "program/ProgramInfo.h"
#include "controls/xpgroupbox.h"
#include "lang/cINI.h"
#include "lang/cLang.h"
#include "support/TempFolder.h"
#include "win/Text.h"
#include "win/Twips.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <vector>

namespace zarnex {
namespace {

namespace Id = ControlId;

// Laid out when shown, one after another (see frmMain::LayOutRow), or replaced when
// shown (the title): measured as a row against the panel, not against a box.
constexpr std::array kLaidOutWhenShown = {Id::kLblpinf0, Id::kLblpinfc1, Id::kLblLocName, Id::kLblEmailc + 1,
                                          Id::kLblTitle};
// Labels that wrap their words over several lines.
constexpr std::array kWrapped = {Id::kLabel3, Id::kLabel4, Id::kLblDisclaimer};

constexpr int kButtonBorder = 3;  // each side of an XP button's caption
constexpr int kHeaderPadding = 6; // each side of a column heading
constexpr int kButtonGap = 4;     // pixels between a button's caption and its border, each side
constexpr int kCheckBox = 13;     // the check box's square at 96 dpi, and the gap after it
constexpr int kCheckGap = 4;

template <size_t N>
bool Among(int id, const std::array<int, N>& ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Measures texts with the design's fonts at one resolution.
class Measure {
public:
    explicit Measure(int dpi) : dpi_(dpi), dc_(::CreateCompatibleDC(nullptr))
    {
        for (size_t i = 0; i < fonts_.size(); ++i)
            fonts_[i] = CreateDesignFont(static_cast<FontDesign>(i), dpi);
    }

    int Pixels(double twips) const { return TwipsToPixels(twips, dpi_); }

    // One line of text, "&" marking an access key as the controls draw it.
    SIZE Line(FontDesign font, const std::string& text) const
    {
        RECT r{0, 0, 0, 0};
        Draw(font, text, r, DT_SINGLELINE | DT_CALCRECT);
        return SIZE{r.right, r.bottom};
    }

    // The height of the text wrapped at this width.
    int Wrapped(FontDesign font, const std::string& text, int width) const
    {
        RECT r{0, 0, width, 0};
        Draw(font, text, r, DT_WORDBREAK | DT_CALCRECT);
        return r.right > width ? INT_MAX : r.bottom; // a word wider than the box does not fit either
    }

    std::string FaceOf(FontDesign font) const
    {
        const HGDIOBJ old = ::SelectObject(dc_.get(), fonts_[static_cast<size_t>(font)].get());
        wchar_t face[LF_FACESIZE] = {};
        ::GetTextFaceW(dc_.get(), LF_FACESIZE, face);
        ::SelectObject(dc_.get(), old);
        return Narrow(face);
    }

private:
    void Draw(FontDesign font, const std::string& text, RECT& r, UINT format) const
    {
        const HGDIOBJ old = ::SelectObject(dc_.get(), fonts_[static_cast<size_t>(font)].get());
        const std::wstring wide = Widen(text);
        ::DrawTextW(dc_.get(), wide.c_str(), static_cast<int>(wide.size()), &r, format);
        ::SelectObject(dc_.get(), old);
    }

    int dpi_;
    UniqueMemoryDc dc_;
    std::array<UniqueGdiObject, 5> fonts_;
};

// Why the text does not fit the control; empty when it fits.
std::string Misfit(const Measure& measure, const ControlDesign& design, const std::string& text)
{
    const int width = measure.Pixels(design.width);
    const int height = measure.Pixels(design.height);
    const SIZE line = measure.Line(design.font, text);
    auto tooWide = [&](int needed) {
        return "needs " + std::to_string(needed) + " pixels of " + std::to_string(width);
    };
    switch (design.kind) {
    case ControlKind::Button:
        // Clear of the border by a few pixels on each side: a caption that touches it
        // reads as cut.
        if (line.cx + 2 * (kButtonBorder + kButtonGap) > width)
            return tooWide(line.cx + 2 * (kButtonBorder + kButtonGap));
        break;
    case ControlKind::GroupBox:
        // The title, after its indent, must leave the frame's right corner free.
        if (xpgroupbox::kTitleLeft + line.cx + xpgroupbox::kTitleLeft > width)
            return tooWide(xpgroupbox::kTitleLeft * 2 + line.cx);
        break;
    case ControlKind::CheckBox: {
        const int box = measure.Pixels((kCheckBox + kCheckGap) * 15.0);
        if (box + line.cx > width)
            return tooWide(box + line.cx);
        break;
    }
    default:
        if (Among(design.id, kWrapped)) {
            const int needed = measure.Wrapped(design.font, text, width);
            if (needed > height)
                return "wraps to " + (needed == INT_MAX ? std::string("a word wider than the box") :
                                                          std::to_string(needed) + " pixels of " + std::to_string(height));
        } else if (line.cx > width) {
            return tooWide(line.cx);
        }
        break;
    }
    return {};
}

struct Language {
    std::string name;
    std::string path;
};

std::vector<Language> ShippedLanguages()
{
    std::vector<Language> languages;
    const std::string folder = ProgramFolder() + "\\Language\\";
    WIN32_FIND_DATAA found;
    const UniqueFindHandle search(::FindFirstFileA((folder + "*.lng").c_str(), &found));
    if (search)
        do
            languages.push_back({found.cFileName, folder + found.cFileName});
        while (::FindNextFileA(search.get(), &found));
    return languages;
}

// Every text that does not fit, as "file at dpi: key -> why".
std::vector<std::string> Misfits(const Language& language, int dpi)
{
    const Measure measure(dpi);
    cINI ini;
    ini.INIFile(language.path);
    std::vector<std::string> misfits;
    for (const LanguageCaption& caption : MainWindowCaptions()) {
        std::string text = ini.GetValue(caption.section, caption.key);
        std::string why;
        if (caption.control <= kColumnHeading) {
            const size_t column = static_cast<size_t>(kColumnHeading - caption.control);
            const int needed = measure.Line(FontDesign::MsSansSerif, text).cx + 2 * measure.Pixels(kHeaderPadding * 15);
            if (needed > measure.Pixels(kNormalColumns[column]))
                why = "needs " + std::to_string(needed) + " pixels of " +
                      std::to_string(measure.Pixels(kNormalColumns[column]));
        } else {
            const ControlDesign& design = DesignOf(caption.control);
            if (caption.added && text.empty())
                text = design.text;
            if (Among(caption.control, kLaidOutWhenShown))
                continue;
            why = Misfit(measure, design, text);
        }
        if (!why.empty())
            misfits.push_back(language.name + " at " + std::to_string(dpi) + " dpi: key " + caption.key + " \"" + text +
                              "\" " + why);
    }
    // The rows laid out when shown must still fit the About panel.
    const int panel = measure.Pixels(DesignOf(Id::kXpf + 3).width);
    for (const auto& row : {std::array<const char*, 3>{"43", nullptr, "Email"}, {"44", "Name", "Email"}}) {
        int needed = measure.Pixels(DesignOf(Id::kLblpinf0).left);
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i] != nullptr) {
                const bool localizator = i > 0;
                const std::string text = ini.GetValue(localizator ? "Localizator" : "Main", row[i]);
                needed += measure.Line(FontDesign::Arial, text).cx + 8;
            }
        if (needed > panel)
            misfits.push_back(language.name + " at " + std::to_string(dpi) + " dpi: the About row of key " + row[0] +
                              " needs " + std::to_string(needed) + " pixels of " + std::to_string(panel));
    }
    return misfits;
}

TEST(TextFitTest, EveryShippedLanguageFitsItsControlsAt96And144Dpi)
{
    const std::vector<Language> languages = ShippedLanguages();
    ASSERT_GE(languages.size(), 2u); // English and Russian at least
    for (const int dpi : {96, 144}) {
        const Measure measure(dpi);
        SCOPED_TRACE("fonts at " + std::to_string(dpi) + " dpi: " + measure.FaceOf(FontDesign::MsSansSerif) + ", " +
                     measure.FaceOf(FontDesign::Arial) + ", " + measure.FaceOf(FontDesign::Verdana));
        for (const Language& language : languages)
            for (const std::string& misfit : Misfits(language, dpi))
                ADD_FAILURE() << misfit;
    }
}

TEST(TextFitTest, AnOverlongCaptionIsCaught)
{
    const test::TempFolder folder;
    const std::string path = folder.WriteFile("Long.lng", "[Main]\r\n0=Start the registry scan now, please\r\n"
                                                          "20=Short.\r\n");
    const std::vector<std::string> misfits = Misfits({"Long.lng", path}, 96);
    ASSERT_FALSE(misfits.empty());
    EXPECT_NE(misfits.front().find("key 0 \"Start the registry scan now, please\" needs"), std::string::npos)
        << misfits.front();
}

} // namespace
} // namespace zarnex
