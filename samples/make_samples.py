#!/usr/bin/env python3
"""Makes the sample captures: two KISS passes, a day of 40 passes and one hex-dump log.

The values are invented but move like a small satellite's housekeeping over a
pass: battery near 8.1 V, solar current rising and falling with the sun angle,
slowly warming boards, one mode change. The second pass holds a brown-out: the
battery dips below the shipped red low limit (7.0 V) and the satellite resets,
so the limits and events have something to show. Run again to remake the same
files.
"""
import datetime
import math
import os
import random
import zlib

FEND, FESC, TFEND, TFESC = 0xC0, 0xDB, 0xDC, 0xDD
HEADER = bytes([0x9C, 0x6E, 0x98, 0x8A, 0x9A, 0x40, 0x61, 0x03])  # 8 bytes before the text
HERE = os.path.dirname(os.path.abspath(__file__))


def escape(frame):
    out = bytearray()
    for b in frame:
        if b == FEND:
            out += bytes([FESC, TFEND])
        elif b == FESC:
            out += bytes([FESC, TFESC])
        else:
            out.append(b)
    return bytes(out)


def kiss(frame):
    return bytes([FEND]) + escape(frame) + bytes([FEND])


def beacons(start, count, boot, rng, mode_change_at=None, reset_at=None):
    """Yields (reception time, telemetry text) every 30 s or so; at beacon
    reset_at the battery has dipped and the next beacons count a new uptime."""
    for i in range(count):
        rx = start + datetime.timedelta(seconds=30 * i + rng.randint(0, 2))
        utc = int(rx.replace(tzinfo=datetime.timezone.utc).timestamp()) - 2  # on-board clock 2 s slow
        sun = math.sin(math.pi * (i + 1) / (count + 1))
        solar = 0.05 + 0.30 * sun + rng.uniform(-0.004, 0.004)
        load = 0.21 + rng.uniform(-0.01, 0.01)
        battery = solar - load  # charging when positive
        volt = 8.08 + 0.06 * sun + rng.uniform(-0.003, 0.003)
        obc = 21.0 + 4.0 * i / count + rng.uniform(-0.1, 0.1)
        eps = 19.5 + 3.0 * i / count + rng.uniform(-0.1, 0.1)
        mode = 2 if mode_change_at is not None and i >= mode_change_at else 1
        if reset_at is not None and i == reset_at:
            volt = 6.912  # the brown-out, below red low
        if reset_at is not None and i == reset_at + 1:
            boot = utc - 9  # rebooted 9 s before the first beacon after the dip
        # The counter of uptime is six digits wide, leading zeros and all.
        text = (f"TY-7,UTC {utc},UP {utc - boot:06d},{volt:.3f}V,{solar:.4f}A,{battery:.4f}A,"
                f"OBC {obc:.2f}C,EPS {eps:.2f}C,{mode:02d}")
        assert 77 <= len(text) <= 86, text
        yield rx, text


def kiss_pass_bytes(start, count, boot, seed, mode_change_at=None, reset_at=None):
    rng = random.Random(seed)
    out = bytearray()
    for rx, text in beacons(start, count, boot, rng, mode_change_at, reset_at):
        out += kiss(b"\x09" + rx.strftime("%Y-%m-%d %H:%M:%S").encode())
        body = text.encode("ascii")
        trailer = zlib.crc32(body).to_bytes(4, "big")  # stands in for the radio's checksum
        out += kiss(b"\x00" + HEADER + body + trailer)
        if rng.random() < 0.15:  # another station's short packet: not telemetry
            out += kiss(b"\x00" + HEADER + b"CQ CQ DE TESSVAR")
    return out


def kiss_pass(name, start, count, boot, seed, mode_change_at=None, reset_at=None):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(kiss_pass_bytes(start, count, boot, seed, mode_change_at, reset_at))


def kiss_passes(name, start, passes, count, boot, seed):
    """Several passes a day apart by an orbit (about 97 minutes), in one capture."""
    out = bytearray()
    for k in range(passes):
        begin = start + datetime.timedelta(minutes=97 * k)
        out += kiss_pass_bytes(begin, count, boot, seed + k)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(out)


def hex_log(name, start, count, boot, seed):
    rng = random.Random(seed)
    lines = []
    for rx, text in beacons(start, count, boot, rng):
        frame = bytes([0x82, 0x10]) + HEADER + text.encode("ascii") + bytes([0x5A, 0xC3, 0x7E])
        lines.append(rx.strftime("%Y-%m-%d %H:%M:%S") + f".{rng.randint(0, 999):03d}")
        lines.append(f"pdu_length = {len(frame)}")
        for offset in range(0, len(frame), 16):
            row = " ".join(f"{b:02x}" for b in frame[offset:offset + 16])
            lines.append(f"{offset:04x}: {row}")
        lines.append("*" * 35)
    with open(os.path.join(HERE, name), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    boot = 1791590400  # 2026-10-10 00:00:00 UTC, the last reset
    kiss_pass("pass-2026-10-14a.kss", datetime.datetime(2026, 10, 14, 8, 31, 0), 24, boot, 1)
    kiss_pass("pass-2026-10-14b.kss", datetime.datetime(2026, 10, 14, 10, 7, 30), 20, boot, 2,
              mode_change_at=12, reset_at=15)
    hex_log("pass-2026-10-15.txt", datetime.datetime(2026, 10, 15, 9, 12, 0), 12, boot, 3)
    # A full table: 40 passes of 25 beacons, 1000 records.
    kiss_passes("passes-2026-10-16.kss", datetime.datetime(2026, 10, 16, 0, 5, 0), 40, 25, boot, 10)
