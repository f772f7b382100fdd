#include "data/zip_package.h"

#include <zip.h>

#include <stdexcept>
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
    XmlStream xml(handler);
    std::vector<char> buffer(1 << 16);
    std::uint64_t partBytes = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
        if (got < 0)
            throw std::runtime_error("the part \"" + name + "\" is damaged (" +
                                     zip_file_strerror(file.get()) + ")");
        if (got == 0) break;
        partBytes += static_cast<std::uint64_t>(got);
        expandedBytes_ += static_cast<std::uint64_t>(got);
        if (expandedBytes_ > kMaxExpandedBytes || partBytes > ratioLimit)
            throw std::runtime_error("its parts expand to more than can be read safely");
        try {
            xml.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        } catch (const std::runtime_error& e) {
            // Messages of the XML parser say what is wrong; name the part they concern.
            throw std::runtime_error("the part \"" + name + "\": " + e.what());
        }
    }
    try {
        xml.finish();
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("the part \"" + name + "\": " + e.what());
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
