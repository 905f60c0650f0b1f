#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "frame.h"

namespace orvinel {

// KISS framing, as a TNC hands frames to its host: a frame is the run of
// bytes before each FEND; inside it FESC TFEND stands for a data FEND and
// FESC TFESC for a data FESC, while a FESC before any other byte, or last in
// its frame, is kept as it is. The bytes after the last FEND are an
// unfinished frame: a stream keeps them for its next bytes, a whole file
// drops them.
inline constexpr std::uint8_t FEND = 0xC0;
inline constexpr std::uint8_t FESC = 0xDB;
inline constexpr std::uint8_t TFEND = 0xDC;
inline constexpr std::uint8_t TFESC = 0xDD;

// Cuts frames out of bytes that arrive in pieces of any size. Each non-empty
// frame goes to onFrame(Frame) un-escaped, valid during the call (a frame
// without escapes points into the bytes fed); a frame longer than
// kMaxFrameLength is counted instead. The frames are exactly those of the
// whole bytes cut at once.
class KissDeframer {
 public:
  template <typename OnFrame>
  void Feed(const std::uint8_t* data, std::size_t size, OnFrame&& onFrame);

  std::int64_t OversizeFrames() const { return oversize_; }
  bool HasUnfinishedFrame() const { return length_ > 0 || escapePending_; }

 private:
  // A frame whose FEND is in this piece and that started in it, with its
  // first FESC (or none): handed on in place, or un-escaped when it must be.
  template <typename OnFrame>
  void Whole(const std::uint8_t* begin, const std::uint8_t* end, const std::uint8_t* escape,
             OnFrame&& onFrame);
  // Bytes of a frame that began in an earlier piece, or is not finished yet.
  void Keep(const std::uint8_t* begin, const std::uint8_t* end);
  void KeepByte(std::uint8_t byte) {
    if (length_ < kMaxFrameLength) kept_[length_] = byte;
    ++length_;
  }
  template <typename OnFrame>
  void FinishKept(OnFrame&& onFrame);

  std::array<std::uint8_t, kMaxFrameLength> kept_{};  // also where an escaped frame is un-escaped
  std::size_t length_ = 0;      // un-escaped bytes of the kept frame, beyond kMaxFrameLength too
  bool escapePending_ = false;  // the kept bytes end in a FESC not yet resolved
  std::int64_t oversize_ = 0;
};

template <typename OnFrame>
void KissDeframer::Feed(const std::uint8_t* data, std::size_t size, OnFrame&& onFrame) {
  const std::uint8_t* const end = data + size;
  // FESC is rare: its next place is looked up once and used for every frame before it.
  const std::uint8_t* nextEscape = data;
  const std::uint8_t* piece = data;
  while (piece < end) {
    const auto* fend = static_cast<const std::uint8_t*>(
        std::memchr(piece, FEND, static_cast<std::size_t>(end - piece)));
    if (fend == nullptr) {
      Keep(piece, end);
      return;
    }
    if (HasUnfinishedFrame()) {
      Keep(piece, fend);
      FinishKept(onFrame);
    } else if (fend > piece) {
      if (nextEscape != nullptr && nextEscape < piece)
        nextEscape = static_cast<const std::uint8_t*>(
            std::memchr(piece, FESC, static_cast<std::size_t>(end - piece)));
      Whole(piece, fend, nextEscape != nullptr && nextEscape < fend ? nextEscape : nullptr,
            onFrame);
    }
    // FENDs in a row carry no frame; most captures put two between frames.
    for (piece = fend + 1; piece < end && *piece == FEND;) ++piece;
  }
}

template <typename OnFrame>
void KissDeframer::Whole(const std::uint8_t* begin, const std::uint8_t* end,
                         const std::uint8_t* escape, OnFrame&& onFrame) {
  const std::size_t length = static_cast<std::size_t>(end - begin);
  if (escape == nullptr) {
    if (length > static_cast<std::size_t>(kMaxFrameLength)) {
      ++oversize_;
      return;
    }
    onFrame(Frame{begin, static_cast<int>(length)});
    return;
  }
  // Only a FESC followed by TFEND or TFESC shortens the frame.
  std::size_t unescaped = length;
  for (const std::uint8_t* p = escape; p + 1 < end; ++p)
    if (*p == FESC && (p[1] == TFEND || p[1] == TFESC)) {
      --unescaped;
      ++p;
    }
  if (unescaped > static_cast<std::size_t>(kMaxFrameLength)) {
    ++oversize_;
    return;
  }
  // No kept frame is under way here, so its buffer is free.
  std::uint8_t* out = kept_.data();
  for (const std::uint8_t* p = begin; p < end; ++p) {
    if (*p == FESC && p + 1 < end && (p[1] == TFEND || p[1] == TFESC)) {
      *out++ = p[1] == TFEND ? FEND : FESC;
      ++p;
    } else {
      *out++ = *p;
    }
  }
  onFrame(Frame{kept_.data(), static_cast<int>(unescaped)});
}

inline void KissDeframer::Keep(const std::uint8_t* begin, const std::uint8_t* end) {
  for (const std::uint8_t* p = begin; p < end; ++p) {
    if (escapePending_) {
      escapePending_ = false;
      if (*p == TFEND) {
        KeepByte(FEND);
        continue;
      }
      if (*p == TFESC) {
        KeepByte(FESC);
        continue;
      }
      KeepByte(FESC);  // and the byte after it is taken as any other
    }
    if (*p == FESC)
      escapePending_ = true;
    else
      KeepByte(*p);
  }
}

template <typename OnFrame>
void KissDeframer::FinishKept(OnFrame&& onFrame) {
  if (escapePending_) KeepByte(FESC);  // a FESC last in its frame stays
  escapePending_ = false;
  const std::size_t length = length_;
  length_ = 0;
  if (length > static_cast<std::size_t>(kMaxFrameLength)) {
    ++oversize_;
    return;
  }
  onFrame(Frame{kept_.data(), static_cast<int>(length)});
}

}  // namespace orvinel
