#include "index_test_util.h"

#include "geo_error.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ombrix_index_XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

Bytes readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string hexOf(const uint8_t* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * size);
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

Bytes words(std::initializer_list<uint32_t> values)
{
    Bytes bytes;
    for (uint32_t v : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    return bytes;
}

ThrownIndexError thrownBy(const std::function<void()>& call)
{
    ThrownIndexError result;
    try {
        call();
    } catch (const Geo_Exception& e) {
        result.thrown = true;
        result.code = e.code;
        result.message = e.message.toMultiByte();
    }
    return result;
}

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

ReaderRun runGdxReader(const std::string& base)
{
    TempDir scratch;
    std::string outPath = scratch.file("out.txt");
    std::string errPath = scratch.file("err.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string python = "/usr/bin/python3";
    std::string script = GDX_READER;
    char* argv[] = {python.data(), script.data(), const_cast<char*>(base.c_str()), nullptr};
    pid_t pid = 0;
    ReaderRun run;
    if (posix_spawn(&pid, python.c_str(), &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::istringstream out(slurp(outPath));
    for (std::string line; std::getline(out, line);)
        run.lines.push_back(line);
    run.errors = slurp(errPath);
    return run;
}
