// A host's addresses looked up off the receiving thread: a hung name server
// does not hold up the end of a pass.
#include "address_lookup.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <future>

namespace orvinel {
namespace {

int PollWait(int fd, short events, std::chrono::milliseconds timeout) {
  pollfd watched{fd, events, 0};
  const int ready = ::poll(&watched, 1, static_cast<int>(timeout.count()));
  return ready < 0 ? -1 : (ready > 0 ? 1 : 0);
}

addrinfo StreamHints() {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  return hints;
}

TEST(AddressLookup, AnAnsweredLookupGivesTheAddresses) {
  const Result<Addresses> found = LookUp("127.0.0.1", 8001, StreamHints(), PollWait);
  ASSERT_TRUE(found.ok()) << *found.failure();
  ASSERT_NE(found.value().get(), nullptr);
  EXPECT_EQ(found.value()->ai_family, AF_INET);
  EXPECT_EQ(ntohs(reinterpret_cast<const sockaddr_in*>(found.value()->ai_addr)->sin_port), 8001);
}

TEST(AddressLookup, AFailedLookupTellsTheNameServersWord) {
  const Result<Addresses> found =
      LookUp("nowhere.invalid", 8001, StreamHints(), PollWait,
             [](const char*, const char*, const addrinfo*, addrinfo**) { return EAI_NONAME; });
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(*found.failure(), ::gai_strerror(EAI_NONAME));
}

TEST(AddressLookup, AHungNameServerIsLeftWhenTheWaitEnds) {
  std::promise<void> answer;
  std::shared_future<void> answered = answer.get_future().share();
  int waits = 0;
  const Result<Addresses> found = LookUp(
      "hung.example", 8001, StreamHints(),
      [&waits](int, short, std::chrono::milliseconds) {
        // The first wait runs out; the second is ended, as a Disconnect ends it.
        return ++waits == 1 ? 0 : -1;
      },
      [answered](const char*, const char*, const addrinfo*, addrinfo**) {
        answered.wait();
        return EAI_AGAIN;
      });
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(*found.failure(), std::strerror(EINTR));
  EXPECT_EQ(waits, 2);
  answer.set_value();  // the lookup ends alone, its answer dropped
}

}  // namespace
}  // namespace orvinel
