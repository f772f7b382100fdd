#include "data/zip_package.h"

#include <zip.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace velkora {
namespace {

std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Reads a part in a second thread, a few pieces ahead of the caller, so that inflating and
// parsing run side by side. count is called (in that thread) with the size of every piece
// before the caller sees it, and may throw to stop the reading; the exception, like an error of
// the archive, comes out of next() once the pieces before it are taken.
class Inflater {
  public:
    Inflater(zip_file_t* file, std::function<void(std::uint64_t)> count, const std::string& name)
        : file_(file), count_(std::move(count)), name_(name) {
        for (std::size_t i = 0; i < kPieces; ++i) spare_.emplace_back(kPieceSize);
        thread_ = std::thread([this] { run(); });
    }
    ~Inflater() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // The next piece, valid until the next call; empty at the end of the part.
    std::string_view next() {
        std::unique_lock lock(mutex_);
        if (taken_.capacity() != 0) spare_.push_back(std::move(taken_));
        changed_.notify_all();
        changed_.wait(lock, [this] { return !ready_.empty() || done_; });
        if (ready_.empty()) {
            if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
            return {};
        }
        taken_ = std::move(ready_.front());
        ready_.pop_front();
        return std::string_view(taken_.data(), taken_.size());
    }

  private:
    static constexpr std::size_t kPieces = 4;
    static constexpr std::size_t kPieceSize = 1 << 16;

    void run() {
        try {
            for (;;) {
                std::vector<char> buffer;
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [this] { return stop_ || !spare_.empty(); });
                    if (stop_) return;
                    buffer = std::move(spare_.front());
                    spare_.pop_front();
                }
                buffer.resize(kPieceSize);
                const zip_int64_t got = zip_fread(file_, buffer.data(), buffer.size());
                if (got < 0)
                    throw std::runtime_error("the part \"" + name_ + "\" is damaged (" +
                                             zip_file_strerror(file_) + ")");
                if (got == 0) break;
                count_(static_cast<std::uint64_t>(got));
                buffer.resize(static_cast<std::size_t>(got));
                {
                    const std::lock_guard lock(mutex_);
                    ready_.push_back(std::move(buffer));
                }
                changed_.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
    }

    zip_file_t* file_;
    std::function<void(std::uint64_t)> count_;
    const std::string& name_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> ready_, spare_;
    std::vector<char> taken_;
    std::exception_ptr failure_;
    bool done_ = false, stop_ = false;
    std::thread thread_;
};

}  // namespace

struct ZipPackage::Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip != nullptr) zip_discard(zip);
    }
};

ZipPackage::ZipPackage(std::string_view bytes) : archive_(std::make_unique<Archive>()) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        throw std::bad_alloc();
    }
    archive_->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive_->zip == nullptr) {
        zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        // The caller has seen the zip signature, so an archive without a readable central
        // directory was cut short or damaged.
        throw std::runtime_error(code == ZIP_ER_NOZIP
                                     ? "its zip archive is damaged or cut short"
                                     : "its zip archive is damaged (" + zipErrorText(code) + ")");
    }
    zip_error_fini(&error);
}

ZipPackage::~ZipPackage() = default;

bool ZipPackage::has(const std::string& name) const {
    return zip_name_locate(archive_->zip, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

void ZipPackage::parseXml(const std::string& name, XmlHandler& handler) {
    zip_t* zip = archive_->zip;
    const zip_int64_t index = zip_name_locate(zip, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) throw std::runtime_error("the part \"" + name + "\" is missing");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        throw std::runtime_error("the part \"" + name + "\" is damaged");
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw std::runtime_error("it is encrypted");
    const std::uint64_t compressed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
    const std::uint64_t ratioLimit = compressed * kMaxExpansionRatio + (std::uint64_t{1} << 20);

    std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0));
    if (!file)
        throw std::runtime_error("the part \"" + name + "\" cannot be read (" + zip_strerror(zip) +
                                 ")");
    std::uint64_t partBytes = 0;
    Inflater inflater(
        file.get(),
        [&](std::uint64_t got) {
            partBytes += got;
            expandedBytes_ += got;
            if (expandedBytes_ > kMaxExpandedBytes || partBytes > ratioLimit)
                throw std::runtime_error("its parts expand to more than can be read safely");
        },
        name);
    XmlStream xml(handler);
    const auto named = [&](const std::runtime_error& e) {
        // Messages of the XML parser say what is wrong; name the part they concern.
        return std::runtime_error("the part \"" + name + "\": " + e.what());
    };
    for (;;) {
        const std::string_view piece = inflater.next();
        if (piece.empty()) break;
        try {
            xml.feed(piece);
        } catch (const std::runtime_error& e) {
            throw named(e);
        }
    }
    try {
        xml.finish();
    } catch (const std::runtime_error& e) {
        throw named(e);
    }
}

std::string resolvePartName(const std::string& sourcePart, std::string_view target) {
    std::string path;
    if (!target.empty() && target.front() == '/') {
        path = std::string(target.substr(1));
    } else {
        const std::size_t slash = sourcePart.rfind('/');
        path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) +
               std::string(target);
    }
    std::vector<std::string> segments;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(begin, end - begin);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        begin = end + 1;
    }
    std::string out;
    for (const std::string& s : segments) out += (out.empty() ? "" : "/") + s;
    return out;
}

}  // namespace velkora
