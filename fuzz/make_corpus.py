#!/usr/bin/env python3
"""Makes the seed corpus of each fuzz target from samples/: make_corpus.py OUT."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, "..", "samples")
FEND, FESC, TFEND, TFESC = 0xC0, 0xDB, 0xDC, 0xDD


def read(name):
    with open(os.path.join(SAMPLES, name), "rb") as f:
        return f.read()


def frames(capture):
    """The un-escaped frames of a KISS capture."""
    out = []
    for piece in capture.split(bytes([FEND]))[:-1]:
        if piece:
            out.append(piece.replace(bytes([FESC, TFEND]), bytes([FEND]))
                       .replace(bytes([FESC, TFESC]), bytes([FESC])))
    return out


def seeds():
    passes = [read("pass-2026-10-14a.kss"), read("pass-2026-10-14b.kss")]
    log = read("pass-2026-10-15.txt")
    first = frames(passes[0])
    decoded = bytes([200])
    for frame in first[:8]:
        decoded += bytes([len(frame)]) + frame
    yield "kiss_deframer", [bytes([k]) + p for k, p in enumerate(passes)] + [
        bytes([7]) + passes[0][:700], bytes([3]) + passes[1][-500:]]
    yield "hex_dump", [bytes([5]) + log, bytes([11]) + log.replace(b"\n", b"\r\n"),
                       bytes([1]) + log[:400]]
    yield "frame_decoders", [decoded, bytes([0]) + decoded[1:],
                             bytes([9, 9]) + bytes.fromhex("0900000166e302affb")]
    yield "exports", passes + [passes[0][:2000]]
    yield "settings", [b"#folder\r\nIMAGE_PATH = /srv/pictures/\r\nSCREENSHOT = yes\r\n",
                       b"image_path=d:\\pics\\\nscreenshot=NO", b" #x = 1\r=\r\r\n"]
    yield "command_line", [b"--sort\0-o\0out.csv\0a.kss\0b.kss",
                           b"--format=jsonl\0--extended\0-",
                           b"--decimal\0,\0--hexdump\0--\0-q\0log.txt", b"-ox\0--version",
                           b"--connect=[::1]:8001\0--record\0p.kss\0--duration=2.5",
                           b"--connect\0host:80\0--record=p.kss\0--format=jsonl\0-o\0-"]


def main():
    out = sys.argv[1]
    for target, inputs in seeds():
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        for k, data in enumerate(inputs):
            with open(os.path.join(folder, "seed-%d" % k), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
