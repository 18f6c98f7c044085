#pragma once
// A generated text file: written through a large buffer into NAME.part and
// renamed over NAME when complete, so a cut-short run never leaves a file that
// looks finished. Throws std::runtime_error naming the file and the cause.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltaro::benchgen {

class TextFile {
public:
    explicit TextFile(std::filesystem::path path) : path_(std::move(path)), part_(path_.string() + ".part") {
        file_ = std::fopen(part_.c_str(), "wb");
        if (!file_) fail("cannot create");
        buffer_.reserve(capacity);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile() {
        if (file_) { // not committed: an exception is on its way
            std::fclose(file_);
            std::remove(part_.c_str());
        }
    }

    void put(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= capacity) flush();
    }
    void put(char c) { buffer_.push_back(c); }

    // `value` with exactly `decimals` places and `point` as the decimal separator.
    void put_fixed(double value, int decimals, char point) {
        char digits[64];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
        if (ec != std::errc()) fail("cannot format a number for");
        if (point != '.')
            for (char* c = digits; c != end; ++c)
                if (*c == '.') *c = point;
        put(std::string_view(digits, std::size_t(end - digits)));
    }

    void put_integer(long long value) {
        char digits[24];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
        put(std::string_view(digits, std::size_t(end - digits)));
    }

    // Writes the rest and gives the file its name; returns its size in bytes.
    std::uintmax_t commit() {
        flush();
        std::FILE* f = file_;
        file_ = nullptr;
        if (std::fclose(f) != 0) {
            std::remove(part_.c_str());
            fail("cannot write");
        }
        std::filesystem::rename(part_, path_);
        return std::filesystem::file_size(path_);
    }

private:
    static constexpr std::size_t capacity = 1 << 20;

    void flush() {
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            fail("cannot write");
        buffer_.clear();
    }
    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string(what) + " " + part_ + ": " + std::strerror(errno));
    }

    std::filesystem::path path_;
    std::string part_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
};

} // namespace veltaro::benchgen
