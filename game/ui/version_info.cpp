/*
 * Reads two text files after the component starts and puts each into its label. OnStart launches
 * ShowFilesAsync without waiting for it; the task awaits the first file, shows it, and then reads
 * the second, which it may shorten before showing. A failed read comes back as an empty optional
 * instead of an exception, so the second file is still tried when the first is missing. Show takes
 * the label's current text as the pattern for FormatShown and overwrites it, so a second call on
 * the same label would not see the original pattern.
 */
#include "game/ui/version_info.hpp"

#include <exception>

#include "engine/core/errors.hpp"
#include "engine/tasks/forget.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/text_positions.hpp"
#include "foundation/async/web_request.hpp"
#include "foundation/async/web_request_extensions.hpp"
#include "foundation/console/application_folders.hpp"

namespace project::ui {

namespace {

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Without a leading byte-order mark and the line breaks at the end.
std::string FileText(std::string text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

} // namespace

void VersionInfo::Describe(engine::TypeBuilder<VersionInfo>& t) {
    t.Field("VersionPath", &VersionInfo::VersionPath)
        .Field("RevPath", &VersionInfo::RevPath)
        .Field("Version", &VersionInfo::Version)
        .Field("Revision", &VersionInfo::Revision);
}

std::string VersionInfo::FormatShown(std::string_view labelText, std::string_view loaded) {
    // A plain replacement, not a format: other braces in either text stay as they are.
    std::string shown;
    std::size_t from = 0;
    for (std::size_t at = labelText.find("{0}"); at != std::string_view::npos; at = labelText.find("{0}", from)) {
        shown.append(labelText.substr(from, at - from)).append(loaded);
        from = at + 3;
    }
    // Each match moves the start to 3 or more, so 0 here means that no placeholder was found.
    if (from == 0) shown = loaded;
    else shown.append(labelText.substr(from));
    ReplaceAll(shown, "\\t", "\t");
    return shown;
}

void VersionInfo::OnStart() { engine::Forget(ShowFilesAsync()); }

engine::FrameTask<void> VersionInfo::ShowFilesAsync() {
    const std::optional<std::string> version = co_await ReadStreamingFileAsync(VersionPath);
    Show(Version.Get(), version);
    std::optional<std::string> revision = co_await ReadStreamingFileAsync(RevPath);
    // Both calls work in characters and not bytes, so the cut cannot split a multi-byte character:
    // "abcdefgh" becomes "abcdefg", while a text of seven characters stays whole.
    if (revision && engine::ui::CharacterCount(*revision) >= SHORT_REVISION_FROM)
        revision->resize(engine::ui::ByteOffsetOfCharacter(*revision, SHORT_REVISION_LENGTH));
    Show(Revision.Get(), revision);
}

// The path is taken by value so that the coroutine's frame owns it however late the body runs.
engine::FrameTask<std::optional<std::string>> VersionInfo::ReadStreamingFileAsync(std::string relativePath) {
    namespace folders = veltrane::extensions::console::ApplicationFolders;
    namespace web = veltrane::extensions::async;
    std::optional<std::string> text;
    try {
        web::WebRequest request((folders::StreamingAssetsFolder() / relativePath).string());
        co_await web::WebRequestExtensions::SendWebRequestUniAsync(request);
        text = FileText(request.Text());
    } catch (const engine::OperationCancelledError&) {
        // Caught ahead of the general handler so that a cancelled read ends the waiting task too,
        // and is not shown as a missing file.
        throw;
    } catch (const std::exception&) {
        // Unreadable (missing, a folder, no data folder set): shown as missing.
    }
    co_return text;
}

void VersionInfo::Show(engine::ui::Label* label, const std::optional<std::string>& loaded) {
    if (!label) return;
    label->Text = loaded ? FormatShown(label->Text, *loaded) : std::string(MISSING_TEXT);
}

} // namespace project::ui
