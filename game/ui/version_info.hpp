// VersionInfo: shows the build's version and revision, read once at start
// from two files of the streaming-assets folder (content/streaming/).
//
// Each file's text is shown in its label: where the label's own text holds
// "{0}", every "{0}" there is replaced by the file's text and the rest of
// the label's text stays as written (braces included); otherwise the file's
// text alone. Then every two-character "\t" (backslash, t) becomes a tab.
// The revision is cut to its first 7 characters when it has 8 or more (a
// short revision id). A leading byte-order mark and the line break at the
// end of a file are not part of its text. A file that cannot be read shows
// "null". Nothing in a file's contents can make it fail.
//
// The files are read with local web requests over the next frames; the
// version first, then the revision.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/tasks/frame_task.hpp"

namespace engine::ui {
class Label;
}

namespace project::ui {

class VersionInfo final : public engine::Component {
    ENGINE_OBJECT(VersionInfo, engine::Component)

public:
    // Shown for a file that cannot be read.
    static constexpr std::string_view MISSING_TEXT = "null";
    // A revision this long or longer is cut to its first 7 characters.
    static constexpr int SHORT_REVISION_FROM = 8;
    static constexpr int SHORT_REVISION_LENGTH = 7;

    // Relative to the streaming-assets folder.
    std::string VersionPath;
    std::string RevPath;
    engine::Ref<engine::ui::Label> Version;
    engine::Ref<engine::ui::Label> Revision;

    // The text a label whose own text is `labelText` shows for `loaded`.
    [[nodiscard]] static std::string FormatShown(std::string_view labelText, std::string_view loaded);

    void OnStart() override;
    static void Describe(engine::TypeBuilder<VersionInfo>& t);

private:
    engine::FrameTask<void> ShowFilesAsync();
    // The file's text, or nothing when it cannot be read.
    static engine::FrameTask<std::optional<std::string>> ReadStreamingFileAsync(std::string relativePath);
    static void Show(engine::ui::Label* label, const std::optional<std::string>& loaded);
};

} // namespace project::ui
