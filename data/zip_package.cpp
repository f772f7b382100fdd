#include "data/zip_package.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "data/bounded_queue.h"
#include "data/read_progress.h"
#include "data/regular_file.h"
#include "data/zip_layout.h"

namespace velkora {
namespace {

std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Reads a part in a second thread, a few pieces ahead of the caller, so that inflating and
// parsing run side by side. count is called (in that thread) with the size of every piece
// before the caller sees it, and may throw to stop the reading; the exception, like an error of
// the archive, comes out of next() once the pieces before it are taken. Pieces are made only as
// the reading gets ahead of the caller, and never cleared first: a small part costs one.
class Inflater {
  public:
    Inflater(zip_file_t* file, std::function<void(std::uint64_t)> count, const std::string& name)
        : file_(file), count_(std::move(count)), name_(name) {
        thread_ = std::thread([this] { run(); });
    }
    ~Inflater() {
        spare_.close();
        ready_.close();
        thread_.join();
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // The next piece, valid until the next call; empty at the end of the part.
    std::string_view next() {
        if (taken_.bytes) spare_.push(std::exchange(taken_, {}));
        std::optional<Piece> piece = ready_.pop();
        if (!piece) {
            if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
            return {};
        }
        taken_ = std::move(*piece);
        return std::string_view(taken_.bytes.get(), taken_.size);
    }

  private:
    static constexpr std::size_t kPieces = 16;
    static constexpr std::size_t kPieceSize = 1 << 18;

    struct Piece {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };

    // A piece handed back by the caller, or a new one while fewer than kPieces exist; nothing
    // once the caller has stopped.
    std::optional<Piece> emptyPiece() {
        if (made_ < kPieces) {
            if (std::optional<Piece> spare = spare_.tryPop()) return spare;
            ++made_;
            return Piece{std::make_unique_for_overwrite<char[]>(kPieceSize), 0};
        }
        return spare_.pop();
    }

    void run() {
        try {
            while (std::optional<Piece> piece = emptyPiece()) {
                const zip_int64_t got = zip_fread(file_, piece->bytes.get(), kPieceSize);
                if (got < 0)
                    throw std::runtime_error("the part \"" + name_ + "\" is damaged (" +
                                             zip_file_strerror(file_) + ")");
                if (got == 0) break;
                count_(static_cast<std::uint64_t>(got));
                piece->size = static_cast<std::size_t>(got);
                if (!ready_.push(std::move(*piece))) return;
            }
        } catch (...) {
            failure_ = std::current_exception();  // seen by next() after ready_ closes
        }
        ready_.close();
    }

    zip_file_t* file_;
    std::function<void(std::uint64_t)> count_;
    const std::string& name_;
    BoundedQueue<Piece> ready_{kPieces}, spare_{kPieces};
    std::size_t made_ = 0;  // by the reading thread
    Piece taken_;
    std::exception_ptr failure_;
    std::thread thread_;
};

class MemoryArchive : public ArchiveReader {
  public:
    explicit MemoryArchive(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::string read(std::uint64_t offset, std::size_t count) const override {
        if (offset >= bytes_.size()) return {};
        return std::string(bytes_.substr(static_cast<std::size_t>(offset), count));
    }

  private:
    std::string_view bytes_;
};

class FileArchive : public ArchiveReader {
  public:
    explicit FileArchive(const std::string& path)
        : file_(path, std::filesystem::path(path).filename().string()) {}

    int descriptor() const { return file_.descriptor(); }
    std::uint64_t size() const override { return file_.size(); }
    std::string read(std::uint64_t offset, std::size_t count) const override {
        if (offset >= size()) return {};
        std::string out(static_cast<std::size_t>(std::min<std::uint64_t>(count, size() - offset)),
                        '\0');
        out.resize(file_.readAt(offset, out.data(), out.size()));
        return out;
    }

  private:
    RegularFile file_;  // only a regular file: the name may have changed since it was checked
};

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

struct ZipPackage::Archive {
    std::unique_ptr<ArchiveReader> reader;
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip != nullptr) zip_discard(zip);
    }
};

namespace {

// Opens the archive without libzip's consistency check, which refuses archives that Excel and
// the other spreadsheet programs read (local headers with other times, versions or extra fields
// than the central directory, or sizes left to a data descriptor); checkZipLayout checks what
// matters instead, and libzip checks each part's checksum and size as it is read.
void openArchive(ZipPackage::Archive& archive, zip_source_t* source) {
    zip_error_t error;
    zip_error_init(&error);
    archive.zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive.zip == nullptr) {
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
    std::vector<std::string> names;
    const zip_int64_t entries = zip_get_num_entries(archive.zip, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive.zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        names.emplace_back(name == nullptr ? "" : name);
    }
    checkZipLayout(*archive.reader, names);
}

}  // namespace

ZipPackage::ZipPackage(std::unique_ptr<Archive> archive) : archive_(std::move(archive)) {}

ZipPackage ZipPackage::fromBytes(std::string_view bytes) {
    auto archive = std::make_unique<Archive>();
    archive->reader = std::make_unique<MemoryArchive>(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_error_fini(&error);
    if (source == nullptr) throw std::bad_alloc();
    openArchive(*archive, source);
    return ZipPackage(std::move(archive));
}

ZipPackage ZipPackage::fromFile(const std::string& path) {
    auto archive = std::make_unique<Archive>();
    auto file = std::make_unique<FileArchive>(path);
    // libzip reads through its own handle on the same open file, so both see the same bytes.
    const int copy = ::dup(file->descriptor());
    std::FILE* stream = copy < 0 ? nullptr : ::fdopen(copy, "rb");
    if (stream == nullptr) {
        if (copy >= 0) ::close(copy);
        throw std::runtime_error("it cannot be opened");
    }
    archive->reader = std::move(file);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(stream, 0, -1, &error);
    zip_error_fini(&error);
    if (source == nullptr) {
        std::fclose(stream);
        throw std::bad_alloc();
    }
    openArchive(*archive, source);
    return ZipPackage(std::move(archive));
}

ZipPackage::~ZipPackage() = default;
ZipPackage::ZipPackage(ZipPackage&&) noexcept = default;

std::uint64_t ZipPackage::archiveSize() const { return archive_->reader->size(); }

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
    // Messages of the XML parser and the handler say what is wrong; name the part they concern.
    const auto named = [&](const std::runtime_error& e) { return partError(name, e.what()); };
    // The progress counts the compressed bytes of the parts read, this one by its share done.
    const std::uint64_t expanded = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    std::uint64_t fed = 0;
    for (;;) {
        const std::string_view piece = inflater.next();
        if (piece.empty()) break;
        fed += piece.size();
        const double share = expanded == 0 ? 0 : std::min(1.0, double(fed) / double(expanded));
        readingAt(compressedRead_ + static_cast<std::uint64_t>(share * double(compressed)),
                  archiveSize());
        try {
            xml.feed(piece);
        } catch (const std::runtime_error& e) {
            throw named(e);
        }
    }
    if ((stat.valid & ZIP_STAT_SIZE) && partBytes != stat.size)
        throw std::runtime_error("the part \"" + name + "\" is damaged (it expands to " +
                                 std::to_string(partBytes) + " bytes, its archive gives " +
                                 std::to_string(stat.size) + ")");
    try {
        xml.finish();
    } catch (const std::runtime_error& e) {
        throw named(e);
    }
    compressedRead_ += compressed;
}

std::runtime_error partError(const std::string& part, const std::string& problem) {
    return std::runtime_error("the part \"" + part + "\": " + problem);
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
