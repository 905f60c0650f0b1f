#include "kiss_deframer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frames.h"
#include "kiss_reader.h"

namespace orvinel {
namespace {

struct Cut {
  std::vector<std::string> frames;
  std::int64_t oversize = 0;
  bool operator==(const Cut& other) const {
    return frames == other.frames && oversize == other.oversize;
  }
};

std::string FrameIn(const Store& store) {
  return {reinterpret_cast<const char*>(store.FrameBuf.data()) + 1,
          static_cast<std::size_t>(store.FrameLen)};
}

Cut WholeFile(const std::string& bytes) {
  Store store;
  Cut cut;
  cut.oversize = CutKissFrames(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                               store, [&] { cut.frames.push_back(FrameIn(store)); });
  return cut;
}

Cut InBlocks(const std::string& bytes, std::size_t block) {
  Store store;
  KissDeframer deframer;
  Cut cut;
  for (std::size_t at = 0; at < bytes.size(); at += block)
    deframer.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at,
                  std::min(block, bytes.size() - at), store,
                  [&] { cut.frames.push_back(FrameIn(store)); });
  cut.oversize = deframer.OversizeFrames();
  return cut;
}

// A capture full of what can go wrong at a block edge: escapes of every
// kind, FESC before other bytes and last in a frame, runs of FEND, frames
// that fit only after un-escaping and frames that do not fit at all.
std::string HostileCapture(std::mt19937& random) {
  const std::uint8_t special[] = {FEND, FESC, TFEND, TFESC, 0x09, 0x00, 'A'};
  std::string bytes;
  for (int frame = 0; frame < 40; ++frame) {
    const int kind = static_cast<int>(random() % 5);
    std::size_t length = random() % 120;
    if (kind == 3) length = 505 + random() % 15;   // around the limit of 512
    if (kind == 4) length = 900 + random() % 200;  // escaped to about half
    for (std::size_t i = 0; i < length; ++i) {
      if (kind == 4)
        bytes += (i % 2 ? "\xDB\xDC" : "b");
      else if (random() % 3 == 0)
        bytes += static_cast<char>(special[random() % 7]);
      else
        bytes += static_cast<char>(random() % 256);
    }
    bytes += static_cast<char>(FEND);
    if (random() % 4 == 0) bytes += std::string(random() % 3, static_cast<char>(FEND));
  }
  bytes += "\xDB";  // an unfinished frame that ends in a FESC
  return bytes;
}

TEST(KissDeframer, GivesTheFramesOfTheWholeFileForEveryBlockSize) {
  std::mt19937 random(2026);
  for (int round = 0; round < 20; ++round) {
    const std::string bytes = HostileCapture(random);
    const Cut whole = WholeFile(bytes);
    ASSERT_FALSE(whole.frames.empty());
    for (std::size_t block = 1; block <= bytes.size(); block += block < 64 ? 1 : 97)
      ASSERT_EQ(InBlocks(bytes, block), whole) << "round " << round << ", block " << block;
  }
}

TEST(KissDeframer, KeepsAnEscapeSplitBetweenTwoReads) {
  Store store;
  KissDeframer deframer;
  std::vector<std::string> frames;
  const auto feed = [&](const std::string& bytes) {
    deframer.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), store,
                  [&] { frames.push_back(FrameIn(store)); });
  };
  feed(
      "\xC0"
      "a\xDB");
  EXPECT_TRUE(deframer.HasUnfinishedFrame());
  feed(
      "\xDC"
      "b\xDB");
  feed(
      "\xDD\xC0"
      "c\xDB");
  feed("\xC0");
  EXPECT_EQ(frames, (std::vector<std::string>{"a\xC0"
                                              "b\xDB",
                                              "c\xDB"}));
  EXPECT_FALSE(deframer.HasUnfinishedFrame());
}

TEST(KissDeframer, AnOversizeFrameAcrossReadsLeavesTheBufferAlone) {
  Store store;
  store.FrameBuf.fill(0x11);
  KissDeframer deframer;
  int frames = 0;
  const std::string big(1000, 'x');
  for (int part = 0; part < 10; ++part)
    deframer.Feed(reinterpret_cast<const std::uint8_t*>(big.data()), big.size(), store,
                  [&] { ++frames; });
  const std::uint8_t fend = FEND;
  deframer.Feed(&fend, 1, store, [&] { ++frames; });
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(deframer.OversizeFrames(), 1);
  for (const std::uint8_t b : store.FrameBuf) ASSERT_EQ(b, 0x11);
}

}  // namespace
}  // namespace orvinel
