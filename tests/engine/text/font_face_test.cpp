/*
 * Checks font lookup, face loading, style fallback and one-line text measuring against real DejaVu
 * files, which must be installed where the lookup finds them. Lookup turns a file name into a
 * path, a face is loaded from a path, a family groups faces by style, and MeasureText sums what a
 * face reports. Tests that need files of their own put them into a TempDirectory, while the metric
 * tests share the family that testing::DejaVu() loads once.
 */
#include "engine/text/font_face.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/errors.hpp"
#include "engine/text/font_family.hpp"
#include "engine/text/font_locator.hpp"
#include "engine/text/measure_text.hpp"
#include "fonts_for_tests.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Creates a folder for the running test and deletes it with its contents on scope exit, including
// the early return of a failed ASSERT. It must be constructed inside a test body, because
// current_test_info() is null outside one. The path is built from the seed and the test name, so
// two objects in one test would share a folder.
class TempDirectory {
public:
    TempDirectory() : path_(fs::temp_directory_path() / ("coralind_text_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(path_);
    }
    ~TempDirectory() { fs::remove_all(path_); }
    [[nodiscard]] const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

TEST(FontLocator, FindsSystemFontByFileName) {
    const auto found = FindFontFile("DejaVuSans.ttf");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->filename(), "DejaVuSans.ttf");
    EXPECT_TRUE(fs::is_regular_file(*found));
}

TEST(FontLocator, SearchesCallerDirectoriesFirst) {
    TempDirectory directory;
    fs::copy_file(RequireFontFile("DejaVuSans.ttf"), directory.Path() / "DejaVuSans.ttf");
    // The first folder does not exist, so the search must step over it instead of failing. The
    // expected path lies in the temporary folder, which tells the copy apart from the installed
    // font of the same name.
    const std::vector<fs::path> directories{directory.Path() / "absent", directory.Path()};
    EXPECT_EQ(FindFontFile("DejaVuSans.ttf", directories), directory.Path() / "DejaVuSans.ttf");
}

TEST(FontLocator, MissingFontIsAbsentOrAnErrorNamingTheFile) {
    EXPECT_FALSE(FindFontFile("NoSuchFont-Regular.ttf").has_value());
    EXPECT_FALSE(FindFontFile("").has_value());
    // A name with a folder part must not fall back to the installed font of the same file name.
    EXPECT_FALSE(FindFontFile("/no/such/folder/DejaVuSans.ttf").has_value());
    try {
        (void)RequireFontFile("NoSuchFont-Regular.ttf");
        FAIL() << "expected FileSystemError";
    } catch (const FileSystemError& error) {
        EXPECT_EQ(error.Path(), "NoSuchFont-Regular.ttf");
        EXPECT_NE(std::string(error.what()).find("font file not found"), std::string::npos) << error.what();
    }
}

TEST(FontFace, LoadFailuresAreDistinctErrors) {
    EXPECT_THROW((void)FontFace::Load("/no/such/font.ttf"), FileSystemError);
    TempDirectory directory;
    const fs::path notAFont = directory.Path() / "notes.ttf";
    // The unnamed stream is destroyed at the end of the statement, so the text is written out
    // before Load opens the file.
    std::ofstream(notAFont) << "these are not the glyphs you are looking for";
    EXPECT_THROW((void)FontFace::Load(notAFont), FormatError);
}

TEST(FontFace, MetricsScaleLinearlyWithSize) {
    const FontFace& face = testing::DejaVu().Face(FontStyle::Regular);
    EXPECT_EQ(face.FamilyName(), "DejaVu Sans");
    const FontLineMetrics small = face.LineMetrics(20), large = face.LineMetrics(40);
    EXPECT_GT(small.ascent, 0);
    EXPECT_GT(small.descent, 0);
    // Descent is a positive distance here, so it is added to the ascent; the 0.01 absorbs float
    // rounding.
    EXPECT_GE(small.lineHeight, small.ascent + small.descent - 0.01f);
    EXPECT_FLOAT_EQ(large.lineHeight, 2 * small.lineHeight);
    const std::uint32_t a = face.GlyphIndex(U'A');
    // Index 0 stands for a character the font lacks.
    EXPECT_NE(a, 0u);
    EXPECT_FLOAT_EQ(face.Advance(a, 40), 2 * face.Advance(a, 20));
    EXPECT_EQ(face.GlyphIndex(U'\U0010FFFD'), 0u); // private use: not in the font
}

TEST(FontFace, KernsPairsTheFaceKerns) {
    const FontFace& face = testing::DejaVu().Face(FontStyle::Regular);
    ASSERT_TRUE(face.HasKerning());
    const std::uint32_t a = face.GlyphIndex(U'A'), v = face.GlyphIndex(U'V');
    EXPECT_LT(face.Kerning(a, v, 36), 0);
    // Kerning is negative for this pair, so adding it pulls V towards A and the text is narrower
    // than its two advances.
    EXPECT_FLOAT_EQ(MeasureText(face, "AV", 36), face.Advance(a, 36) + face.Advance(v, 36) + face.Kerning(a, v, 36));
}

TEST(FontFamily, LoadsEachStyleAndFallsBackForMissingOnes) {
    const FontFamily& family = testing::DejaVu();
    EXPECT_EQ(family.Face(FontStyle::Bold).StyleName(), "Bold");
    EXPECT_EQ(family.Face(FontStyle::Italic).StyleName(), "Oblique");
    EXPECT_EQ(family.Face(FontStyle::BoldItalic).StyleName(), "Bold Oblique");
    EXPECT_EQ(family.Face(FontStyle::Mono).FamilyName(), "DejaVu Sans Mono");

    FontFamilyDef def;
    def.italic.clear();
    def.boldItalic.clear();
    def.mono.clear();
    const FontFamily partial = FontFamily::Load(def);
    // Addresses are compared, since a fallback must hand out the same face object and not a second
    // load of the file. Bold italic falls back to bold, not to regular.
    EXPECT_EQ(&partial.Face(FontStyle::Italic), &partial.Face(FontStyle::Regular));
    EXPECT_EQ(&partial.Face(FontStyle::BoldItalic), &partial.Face(FontStyle::Bold));
    EXPECT_EQ(&partial.Face(FontStyle::Mono), &partial.Face(FontStyle::Regular));
    EXPECT_NE(&partial.Face(FontStyle::Bold), &partial.Face(FontStyle::Regular));
}

TEST(FontFamily, ReportsTheMissingFontFile) {
    FontFamilyDef def;
    def.bold = "Missing-Bold.ttf";
    try {
        (void)FontFamily::Load(def);
        FAIL() << "expected FileSystemError";
    } catch (const FileSystemError& error) {
        EXPECT_EQ(error.Path(), "Missing-Bold.ttf");
    }
    // The bold name is still the missing file, so the empty regular name has to be reported before
    // bold is looked for.
    def.regular.clear();
    try {
        (void)FontFamily::Load(def);
        FAIL() << "expected ArgumentError";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.ParamName(), "regular");
    }
}

TEST(MeasureText, SumsAdvancesOnOneLine) {
    const FontFamily& family = testing::DejaVu();
    const FontFace& regular = family.Face(FontStyle::Regular);
    const FontFace& mono = family.Face(FontStyle::Mono);
    EXPECT_EQ(MeasureText(regular, "", 36), 0.0f);
    EXPECT_GT(MeasureText(family.Face(FontStyle::Bold), "Hello world", 36), MeasureText(regular, "Hello world", 36));
    EXPECT_FLOAT_EQ(MeasureText(mono, "iiii", 36), MeasureText(mono, "WWWW", 36));
    EXPECT_LT(MeasureText(regular, "iiii", 36), MeasureText(regular, "WWWW", 36));
    // The line break adds no width, and the letters after it count towards the same line.
    EXPECT_FLOAT_EQ(MeasureText(regular, "ab\ncd", 36), MeasureText(regular, "abcd", 36));
    EXPECT_FLOAT_EQ(MeasureText(regular, "Tide", 72), 2 * MeasureText(regular, "Tide", 36));
    EXPECT_GT(MeasureText(regular, "<b>x</b>", 36), MeasureText(regular, "x", 36)); // markup is not read
}

} // namespace
} // namespace engine
