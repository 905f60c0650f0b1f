/*
 * Tests KissDeframer, which splits a KISS byte stream into frames as the bytes are fed in. The
 * main claim is that feeding the same bytes in blocks of any size gives the same frames and
 * oversize count as feeding them all at once. WholeFile and InBlocks each build a fresh deframer
 * and collect every Frame passed to the callback as a string. Cut bundles those frames with
 * OversizeFrames() so the two runs compare with one ==. HostileCapture builds random captures
 * aimed at block-edge cases, and two hand-written tests cover an escape split across reads and an
 * oversize frame spread over many reads.
 */
#include "kiss_deframer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frames.h"

namespace orvinel {
namespace {

// Compares frames and the oversize count together, so a split run that drops, merges or miscounts
// a frame fails.
struct Cut {
  std::vector<std::string> frames;
  std::int64_t oversize = 0;
  bool operator==(const Cut& other) const {
    return frames == other.frames && oversize == other.oversize;
  }
};

// The string is built from pointer and length, so embedded zero bytes are kept.
std::string Text(Frame frame) {
  return {reinterpret_cast<const char*>(frame.data), static_cast<std::size_t>(frame.length)};
}

// The whole bytes fed at once.
Cut WholeFile(const std::string& bytes) {
  KissDeframer deframer;
  Cut cut;
  deframer.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                [&](Frame frame) { cut.frames.push_back(Text(frame)); });
  cut.oversize = deframer.OversizeFrames();
  return cut;
}

// Feeds consecutive slices of at most block bytes, so 10 bytes in blocks of 4 go in as 4, 4 and 2.
Cut InBlocks(const std::string& bytes, std::size_t block) {
  KissDeframer deframer;
  Cut cut;
  for (std::size_t at = 0; at < bytes.size(); at += block)
    deframer.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at,
                  std::min(block, bytes.size() - at),
                  [&](Frame frame) { cut.frames.push_back(Text(frame)); });
  cut.oversize = deframer.OversizeFrames();
  return cut;
}

// A capture full of what can go wrong at a block edge: escapes of every
// kind, FESC before other bytes and last in a frame, runs of FEND, frames
// that fit only after un-escaping and frames that do not fit at all.
std::string HostileCapture(std::mt19937& random) {
  // The four KISS special bytes plus a few ordinary ones, picked for about one byte in three.
  const std::uint8_t special[] = {FEND, FESC, TFEND, TFESC, 0x09, 0x00, 'A'};
  std::string bytes;
  for (int frame = 0; frame < 40; ++frame) {
    // Kinds 0 to 2 give short frames under 120 bytes, kind 3 lands near the limit, and kind 4
    // alternates a plain "b" with an escaped FEND, so its raw length is about one and a half times
    // its un-escaped length.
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
    // A quarter of the time, zero to two extra FENDs follow, making runs of FEND.
    if (random() % 4 == 0) bytes += std::string(random() % 3, static_cast<char>(FEND));
  }
  bytes += "\xDB";  // an unfinished frame that ends in a FESC
  return bytes;
}

TEST(KissDeframer, GivesTheFramesOfTheWholeFileForEveryBlockSize) {
  // A fixed seed lets a failing round and block size be reproduced.
  std::mt19937 random(2026);
  for (int round = 0; round < 20; ++round) {
    const std::string bytes = HostileCapture(random);
    const Cut whole = WholeFile(bytes);
    // Guards against a capture with no frames, which would make the block comparison prove
    // nothing.
    ASSERT_FALSE(whole.frames.empty());
    // Tries every block size from 1 to 64, then 161, 258 and so on in steps of 97.
    for (std::size_t block = 1; block <= bytes.size(); block += block < 64 ? 1 : 97)
      ASSERT_EQ(InBlocks(bytes, block), whole) << "round " << round << ", block " << block;
  }
}

TEST(KissDeframer, KeepsAnEscapeSplitBetweenTwoReads) {
  KissDeframer deframer;
  std::vector<std::string> frames;
  const auto feed = [&](const std::string& bytes) {
    deframer.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                  [&](Frame frame) { frames.push_back(Text(frame)); });
  };
  // Ends on a FESC, so the escape is still open when the read ends.
  feed(
      "\xC0"
      "a\xDB");
  EXPECT_TRUE(deframer.HasUnfinishedFrame());
  // The TFEND that opens this read completes the escape as 0xC0.
  feed(
      "\xDC"
      "b\xDB");
  // 0xDD completes the pending FESC as 0xDB and the FEND ends the first frame; "c\xDB" then leaves
  // another escape open.
  feed(
      "\xDD\xC0"
      "c\xDB");
  // A FESC followed by FEND is kept as a literal 0xDB, and the frame ends.
  feed("\xC0");
  EXPECT_EQ(frames, (std::vector<std::string>{"a\xC0"
                                              "b\xDB",
                                              "c\xDB"}));
  EXPECT_FALSE(deframer.HasUnfinishedFrame());
}

TEST(KissDeframer, AnOversizeFrameAcrossReadsIsCountedAndGivesNoFrame) {
  KissDeframer deframer;
  int frames = 0;
  // Ten reads of 1000 bytes with no FEND build one 10,000-byte frame; the closing FEND yields no
  // frame and one oversize count.
  const std::string big(1000, 'x');
  for (int part = 0; part < 10; ++part)
    deframer.Feed(reinterpret_cast<const std::uint8_t*>(big.data()), big.size(),
                  [&](Frame) { ++frames; });
  const std::uint8_t fend = FEND;
  deframer.Feed(&fend, 1, [&](Frame) { ++frames; });
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(deframer.OversizeFrames(), 1);
  // The next frame is whole again.
  const std::string next = "\x09next\xC0";
  std::string taken;
  deframer.Feed(reinterpret_cast<const std::uint8_t*>(next.data()), next.size(),
                [&](Frame frame) { taken = Text(frame); });
  EXPECT_EQ(taken, "\x09next");
}

}  // namespace
}  // namespace orvinel
