// The floor under reading a KISS capture: the file in 1 MiB blocks, split at
// every frame end with memchr, nothing decoded or written. Prints the number
// of frame ends. orvinel_memchr_split FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<char> block(1 << 20);
  unsigned long long ends = 0;
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got <= 0) break;
    const char* at = block.data();
    const char* const end = at + got;
    while ((at = static_cast<const char*>(
                std::memchr(at, 0xC0, static_cast<std::size_t>(end - at)))) != nullptr) {
      ++ends;
      ++at;
    }
  }
  ::close(fd);
  std::printf("%llu\n", ends);
  return 0;
}
