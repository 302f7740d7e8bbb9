/*
 * Writes a recording to a temporary file and gives it its final name only at the end. The
 * constructor opens the file, write() appends to it, and finish() closes the sequence by trying
 * names from names_ until one is accepted. The optional file_ is the shared state: finish() and
 * abandon() empty it, after which write() returns false and finish() raises.
 */
#include "platform/record/recording_output.h"

#include <cstdio>
#include <optional>
#include <string>

namespace platform::record {
namespace {

class FileOutput : public RecordingOutput {
  public:
    // The temporary file is named after the first name; one that may not be replaced is
    // refused before anything is written.
    FileOutput(const std::filesystem::path& folder, FileNames names, Overwrite overwrite)
        : names_(std::move(names)), overwrite_(overwrite) {
        const std::filesystem::path first = names_(0);
        if (overwrite == Overwrite::allowed)
            if (const std::string reason = unreplaceable_reason(first); !reason.empty())
                throw RecordingError(reason);
        // Only the file name part of the first name is used, so the temporary file lies in the
        // given folder whatever path the name carries.
        file_.emplace(folder / first.filename());
        if (file_->stream() == nullptr) throw RecordingError(file_->state().reason);
    }

    bool write(std::span<const std::uint8_t> bytes) override {
        return file_ && std::fwrite(bytes.data(), 1, bytes.size(), file_->stream()) == bytes.size();
    }

    // Every name taken in turn until one is free.
    std::filesystem::path finish() override {
        if (!file_) throw RecordingError("the recording was abandoned");
        WriteResult result = file_->write([](std::FILE*) { return true; });
        // The outcome "written" doubles as the condition for trying another name, so a failed
        // write skips the loop and raises with its own reason.
        for (int attempt = 0; result.outcome == WriteOutcome::written; ++attempt) {
            const std::filesystem::path name = names_(attempt);
            if (name.empty()) {
                result = {WriteOutcome::failed, "no free file name"};
                break;
            }
            result = file_->take_name(name, overwrite_);
            if (result.outcome == WriteOutcome::written) {
                file_.reset();
                return name;
            }
            // A taken name is turned back into "written" to go round again; any other failure ends
            // the loop with its reason kept.
            if (result.outcome == WriteOutcome::name_taken) result.outcome = WriteOutcome::written;
        }
        file_.reset();
        throw RecordingError(result.reason);
    }

    void abandon() override { file_.reset(); }

  private:
    FileNames names_;
    Overwrite overwrite_;
    std::optional<WholeFile> file_;
};

}  // namespace

std::unique_ptr<RecordingOutput> file_output(const std::filesystem::path& folder, FileNames names,
                                             Overwrite overwrite) {
    return std::make_unique<FileOutput>(folder, std::move(names), overwrite);
}

std::unique_ptr<RecordingOutput> file_output(const std::filesystem::path& file,
                                             Overwrite overwrite) {
    // With one name only, attempt 1 yields an empty path, so a taken name ends in "no free file
    // name".
    return file_output(
        file.parent_path(),
        [file](int attempt) { return attempt == 0 ? file : std::filesystem::path(); }, overwrite);
}

}  // namespace platform::record
