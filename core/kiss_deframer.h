#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "store.h"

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
inline constexpr int kMaxFrameLen = kFrameBufSize - 1;  // FrameBuf index 0 is not used by KISS

// Cuts frames out of bytes that arrive in pieces of any size. Each non-empty
// frame is un-escaped into FrameBuf from index 1 on, FrameLen is set and
// onFrame runs; a frame longer than kMaxFrameLen leaves FrameBuf and FrameLen
// untouched and is counted instead. The frames are exactly those of the
// whole bytes cut at once.
class KissDeframer {
 public:
  template <typename OnFrame>
  void Feed(const std::uint8_t* data, std::size_t size, Store& store, OnFrame&& onFrame);

  std::int64_t OversizeFrames() const { return oversize_; }
  bool HasUnfinishedFrame() const { return length_ > 0 || escapePending_; }

 private:
  // A frame whose FEND is in this piece and that started in it, with its
  // first FESC (or none): un-escaped straight into FrameBuf.
  template <typename OnFrame>
  void Whole(const std::uint8_t* begin, const std::uint8_t* end, const std::uint8_t* escape,
             Store& store, OnFrame&& onFrame);
  // Bytes of a frame that began in an earlier piece, or is not finished yet.
  void Keep(const std::uint8_t* begin, const std::uint8_t* end);
  void KeepByte(std::uint8_t byte) {
    if (length_ < kMaxFrameLen) kept_[length_] = byte;
    ++length_;
  }
  template <typename OnFrame>
  void FinishKept(Store& store, OnFrame&& onFrame);

  std::array<std::uint8_t, kMaxFrameLen> kept_{};
  std::size_t length_ = 0;      // un-escaped bytes of the kept frame, beyond kMaxFrameLen too
  bool escapePending_ = false;  // the kept bytes end in a FESC not yet resolved
  std::int64_t oversize_ = 0;
};

template <typename OnFrame>
void KissDeframer::Feed(const std::uint8_t* data, std::size_t size, Store& store,
                        OnFrame&& onFrame) {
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
      FinishKept(store, onFrame);
    } else if (fend > piece) {
      if (nextEscape != nullptr && nextEscape < piece)
        nextEscape = static_cast<const std::uint8_t*>(
            std::memchr(piece, FESC, static_cast<std::size_t>(end - piece)));
      Whole(piece, fend, nextEscape != nullptr && nextEscape < fend ? nextEscape : nullptr, store,
            onFrame);
    }
    // FENDs in a row carry no frame; most captures put two between frames.
    for (piece = fend + 1; piece < end && *piece == FEND;) ++piece;
  }
}

template <typename OnFrame>
void KissDeframer::Whole(const std::uint8_t* begin, const std::uint8_t* end,
                         const std::uint8_t* escape, Store& store, OnFrame&& onFrame) {
  const std::size_t length = static_cast<std::size_t>(end - begin);
  if (escape == nullptr) {
    if (length > static_cast<std::size_t>(kMaxFrameLen)) {
      ++oversize_;
      return;
    }
    std::memcpy(store.FrameBuf.data() + 1, begin, length);
    store.FrameLen = static_cast<std::int16_t>(length);
    onFrame();
    return;
  }
  // Only a FESC followed by TFEND or TFESC shortens the frame.
  std::size_t unescaped = length;
  for (const std::uint8_t* p = escape; p + 1 < end; ++p)
    if (*p == FESC && (p[1] == TFEND || p[1] == TFESC)) {
      --unescaped;
      ++p;
    }
  if (unescaped > static_cast<std::size_t>(kMaxFrameLen)) {
    ++oversize_;
    return;
  }
  std::uint8_t* out = store.FrameBuf.data() + 1;
  for (const std::uint8_t* p = begin; p < end; ++p) {
    if (*p == FESC && p + 1 < end && (p[1] == TFEND || p[1] == TFESC)) {
      *out++ = p[1] == TFEND ? FEND : FESC;
      ++p;
    } else {
      *out++ = *p;
    }
  }
  store.FrameLen = static_cast<std::int16_t>(unescaped);
  onFrame();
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
void KissDeframer::FinishKept(Store& store, OnFrame&& onFrame) {
  if (escapePending_) KeepByte(FESC);  // a FESC last in its frame stays
  escapePending_ = false;
  const std::size_t length = length_;
  length_ = 0;
  if (length > static_cast<std::size_t>(kMaxFrameLen)) {
    ++oversize_;
    return;
  }
  std::memcpy(store.FrameBuf.data() + 1, kept_.data(), length);
  store.FrameLen = static_cast<std::int16_t>(length);
  onFrame();
}

}  // namespace orvinel
