/*
 * Opens a zip archive read-only through libzip, tells whether it has a given file entry, and
 * copies whole entries into memory. The object owns the zip handle from open until its destructor;
 * has and read share that handle, so each holds the mutex while using it.
 */
#include "engine/AssetArchive.h"

#include <zip.h>

#include <vector>

namespace eng {

std::unique_ptr<AssetArchive> AssetArchive::open(const std::string& path, std::string* error) {
    int code = 0;
    zip_t* handle = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!handle) {
        if (error) {
            zip_error_t e;
            zip_error_init_with_code(&e, code);
            *error = zip_error_strerror(&e);
            // Frees the error's text, so the message has to be copied into the string before this.
            zip_error_fini(&e);
        }
        return nullptr;
    }
    return std::unique_ptr<AssetArchive>(new AssetArchive(path, handle));
}

AssetArchive::~AssetArchive() {
    zip_discard(zip_);
}

bool AssetArchive::has(const std::string& entry) const {
    // Zip archives mark folder entries with a trailing slash.
    if (entry.empty() || entry.back() == '/') return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return zip_name_locate(zip_, entry.c_str(), 0) >= 0;
}

bool AssetArchive::read(const std::string& entry, std::string& out, size_t maxBytes,
                        std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (entry.empty() || entry.back() == '/') return fail("no such entry");
    std::lock_guard<std::mutex> lock(mutex_);
    zip_int64_t index = zip_name_locate(zip_, entry.c_str(), 0);
    if (index < 0) return fail("no such entry");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return fail("its size is not in the archive's directory");
    // Tested before the buffer is allocated, so an oversized entry costs no memory.
    if (st.size > maxBytes) return fail("it is larger than " + std::to_string(maxBytes) + " bytes");
    zip_file_t* file = zip_fopen_index(zip_, zip_uint64_t(index), 0);
    if (!file) return fail(zip_strerror(zip_));
    // One byte more than declared: data longer than the directory says is
    // damage, not something to cut short silently.
    std::string data(size_t(st.size) + 1, '\0');
    size_t have = 0;
    std::string why;
    // Reads on until zip_fread returns 0, because libzip can compare the checksum only at the end
    // of the data. A 10-byte entry gets an 11-byte buffer; if the 11th byte fills, the entry is
    // too long.
    for (;;) {
        zip_int64_t n = zip_fread(file, &data[have], data.size() - have);
        if (n < 0) {
            why = zip_file_strerror(file);
            break;
        }
        if (n == 0) break;
        have += size_t(n);
        if (have > st.size) {
            why = "it holds more than the " + std::to_string(st.size) + " bytes the archive says";
            break;
        }
    }
    // The error text was copied into why first, since it belongs to the open file.
    zip_fclose(file);
    if (why.empty() && have != st.size)
        why = "it holds " + std::to_string(have) + " of the " + std::to_string(st.size) +
              " bytes the archive says";
    if (!why.empty()) return fail(why);
    // Drops the spare byte. out changes only here, after every check has passed.
    data.resize(have);
    out.swap(data);
    return true;
}

}  // namespace eng
