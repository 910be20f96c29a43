#!/usr/bin/env python3
"""Compresses the generated sounds for the page: 16-bit PCM WAV in, IMA ADPCM WAV out (4 bits a
sample, a quarter of the download; SDL's WAV reader plays it as it is).

Usage: compress_wav.py IN_DIR OUT_DIR   (every *.wav of IN_DIR; unchanged files are not redone)
"""
import os
import struct
import sys
import wave

STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88,
    97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658,
    724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660,
    4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818,
    18500, 20350, 22385, 24623, 27086, 29794, 32767]
INDEX_SHIFT = [-1, -1, -1, -1, 2, 4, 6, 8]
BLOCK_ALIGN = 1024  # bytes a block, mono
SAMPLES_PER_BLOCK = 1 + (BLOCK_ALIGN - 4) * 2


def encode_block(samples, predictor, index):
    """One block: the header (first sample, step index) and the rest as nibbles, low nibble first."""
    out = bytearray(struct.pack('<hBB', samples[0], index, 0))
    predictor = samples[0]
    nibbles = []
    for s in samples[1:]:
        step = STEPS[index]
        diff = s - predictor
        nibble = 8 if diff < 0 else 0
        diff = abs(diff)
        delta = step >> 3
        for bit, part in ((4, step), (2, step >> 1), (1, step >> 2)):
            if diff >= part:
                nibble |= bit
                diff -= part
                delta += part
        predictor = max(-32768, min(32767, predictor - delta if nibble & 8 else predictor + delta))
        index = max(0, min(88, index + INDEX_SHIFT[nibble & 7]))
        nibbles.append(nibble)
    for i in range(0, len(nibbles), 2):
        out.append(nibbles[i] | (nibbles[i + 1] << 4))
    return out, index


def compress(src, dst):
    with wave.open(src, 'rb') as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise SystemExit(f'{src}: only mono 16-bit sounds are compressed')
        rate = w.getframerate()
        frames = w.readframes(w.getnframes())
    samples = list(struct.unpack(f'<{len(frames) // 2}h', frames))
    count = len(samples)
    padded = samples + [0] * (-count % SAMPLES_PER_BLOCK)
    data = bytearray()
    index = 0
    for at in range(0, len(padded), SAMPLES_PER_BLOCK):
        block, index = encode_block(padded[at:at + SAMPLES_PER_BLOCK], padded[at], index)
        data += block
    fmt = struct.pack('<HHIIHHHH', 0x11, 1, rate, rate * BLOCK_ALIGN // SAMPLES_PER_BLOCK, BLOCK_ALIGN, 4, 2,
                      SAMPLES_PER_BLOCK)
    chunks = b'fmt ' + struct.pack('<I', len(fmt)) + fmt
    chunks += b'fact' + struct.pack('<II', 4, count)
    chunks += b'data' + struct.pack('<I', len(data)) + bytes(data)
    tmp = dst + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', 4 + len(chunks)) + b'WAVE' + chunks)
    os.replace(tmp, dst)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    src_dir, dst_dir = sys.argv[1], sys.argv[2]
    os.makedirs(dst_dir, exist_ok=True)
    for name in sorted(os.listdir(src_dir)):
        if not name.endswith('.wav'):
            continue
        src, dst = os.path.join(src_dir, name), os.path.join(dst_dir, name)
        if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src):
            continue
        compress(src, dst)


if __name__ == '__main__':
    main()
