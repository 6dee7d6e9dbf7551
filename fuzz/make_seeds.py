#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the small seed corpora of the fuzz targets (fuzz/corpus/<target>/).

Every seed is built here from the format's byte layout; run again after a
change of layout: python3 fuzz/make_seeds.py

The sound file seeds (fuzz/corpus/aiff_file/) come from the disc tool's AIFF
writer instead: tests/tools/discwriter/AiffSeedsTest.cpp checks them and
rewrites them when ZORV_UPDATE_FUZZ_SEEDS=1 is set.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SYNC = bytes([0x00] + [0xFF] * 10 + [0x00])


def be32(*values):
    return struct.pack(">" + "I" * len(values), *values)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- Opera volumes and raw sectors -------------------------------------------------

def dir_entry(flags, name, byte_count, block_count, first_block, avatars=()):
    e = be32(flags, 0, 0, 2048, byte_count, block_count, 0, 0)
    e += name.encode().ljust(32, b"\0")[:32]
    e += be32(len(avatars), first_block) + b"".join(be32(a) for a in avatars)
    return e


def dir_block(next_block, entries):
    body = b"".join(entries)
    header = be32(next_block, 0xFFFFFFFF, 0, 20 + len(body), 20)
    return (header + body).ljust(2048, b"\0")


def opera_volume():
    blocks = [b""] * 7
    header = bytes([1]) + b"\x5A" * 5 + bytes([1, 0]) + b"\0" * 64
    header += be32(0, 2048, 7, 0, 1, 2048, 0, 1)
    blocks[0] = header.ljust(2048, b"\0")
    blocks[1] = dir_block(0xFFFFFFFF, [
        dir_entry(7, "Sounds", 2048, 1, 2),
        dir_entry(2, "REZFILE", 40, 1, 4, avatars=(5,)),
        dir_entry(6, "label", 0, 0, 0),
        dir_entry(0x80000002, "readme.txt", 5, 1, 6),
    ])
    blocks[2] = dir_block(1, [])     # An empty block linking on to the next
    blocks[3] = dir_block(0xFFFFFFFF, [dir_entry(0x80000002, "Sound01.AIFF", 12, 1, 5)])
    blocks[4] = b"BRGR".ljust(2048, b"\0")
    blocks[5] = b"FORM\0\0\0\x04AIFF".ljust(2048, b"\0")
    blocks[6] = b"hello".ljust(2048, b"\0")
    return b"".join(blocks)


def raw_sectors(user, mode, user_size, user_offset):
    out = b""
    for s in range(0, len(user), user_size):
        sector = SYNC + bytes([0, 2, s // user_size, mode])
        if user_offset == 24:
            sector += bytes([0, 0, 8, 0] * 2)
        sector += user[s:s + user_size].ljust(user_size, b"\0")
        out += sector.ljust(2352, b"\xEE")
    return out


vol = opera_volume()
write("opera_image", "volume_user_data", vol)
write("opera_image", "mode1_raw", raw_sectors(vol, 1, 2048, 16))
write("opera_image", "mode2_form1_raw", raw_sectors(vol, 2, 2048, 24))
write("opera_image", "mode2_formless_raw", raw_sectors(vol, 2, 2336, 16))

# --- Resource file directory blocks --------------------------------------------------

def group(type_code, start, resources):
    return be32(type_code, start, len(resources)) + b"".join(be32(o, s, 0) for o, s in resources)

write("rezfile_directory", "two_groups", group(0x43454C20, 20, [(0xC0000100, 4), (300, 2)]) + group(1, 5, [(256, 3)]))
write("rezfile_directory", "trailing_bytes", group(7, 1, [(12, 34)]) + b"\x77" * 11)
write("rezfile_directory", "numbers_past_32_bits", group(7, 0xFFFFFFFF, [(0, 1), (16, 2)]) + group(7, 3, [(8, 1)]))
write("rezfile_directory", "reject_truncated_group", group(7, 1, [(12, 34), (56, 78)])[:-5])

# --- CEL images ----------------------------------------------------------------------

def ccb(flags, mode, width, height, source_ptr=0):
    words = [flags, 0, source_ptr, 0] + [0] * 8 + [0, ((height - 1) << 6) | mode, width - 1, 0, 0]
    return be32(*words)


PACKED = 0x200
# 4 x 2, 16 bpp unpacked, rows aligned to 8 bytes
direct16 = be32(0x80017C00, 0x03E0001F) + be32(0x00000001, 0x00020003)
# 6 x 2, 4 bpp packed coded: header, REPEAT 4 of index 1, END / header, LITERAL 2 (2, 3)
packed4 = bytes([2, 0xC3, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]) + bytes([0, 0x41, 0x23, 0, 0, 0, 0, 0])
# 5 x 1, 16 bpp packed: header, TRANSPARENT 1, LITERAL 3, REPEAT 1
packed16 = bytes([0, 1, 0x80, 0x42]) + b"\x12\x34\x00\x01\x7f\xff" + bytes([0xC0]) + b"\x04\x21" + bytes([0, 0, 0, 0])
# 4 x 1, 8 bpp unpacked coded
coded8 = bytes([0, 1, 2, 3, 0, 0, 0, 0])
plut = struct.pack(">4H", 0x0000, 0x7C00, 0x03E0, 0x001F)

cels = [
    ("direct16_unpacked", ccb(0, 6, 4, 2), direct16, None),
    ("coded4_packed", ccb(PACKED, 3, 6, 2), packed4, plut),
    ("direct16_packed", ccb(PACKED, 6, 5, 1), packed16, None),
    ("coded8_unpacked", ccb(0, 5, 4, 1), coded8, plut),
]


def chunk(cid, body):
    return cid + be32(8 + len(body)) + body


def cel_file(block, pixels, plut_bytes):
    data = chunk(b"CCB ", be32(0) + block)
    if plut_bytes is not None:
        data += chunk(b"PLUT", be32(len(plut_bytes) // 2) + plut_bytes)
    return data + chunk(b"PDAT", pixels)


def rez_image(block, pixels, plut_bytes):
    # Control block bytes 0-59, the PLUT from byte 60, pixels after it (not before 68)
    plut_bytes = plut_bytes or b""
    pixel_offset = max(60 + len(plut_bytes), 68)
    head = bytearray(block[:60] + plut_bytes)
    head = head.ljust(pixel_offset, b"\0")
    head[8:12] = be32(pixel_offset - 12)
    return bytes(head) + pixels


for name, block, pixels, plut_bytes in cels:
    write("cel_file", name, cel_file(block, pixels, plut_bytes))
    write("cel_resource_image", name, bytes([0]) + rez_image(block, pixels, plut_bytes))

write("cel_resource_image", "masked_with_offsets", bytes([3]) + struct.pack(">hh", 3, -4) + rez_image(*cels[1][1:]))

images = [struct.pack(">hh", -5, 12) + rez_image(*c[1:]) for c in cels[:3]]
table_size = 4 * len(images)
offsets, pos = [], table_size
for img in images:
    offsets.append(pos)
    pos += len(img)
write("cel_resource_array", "three_with_offsets", bytes([2]) + be32(*offsets) + b"".join(images))
plain = [rez_image(*c[1:]) for c in cels[2:]]
write("cel_resource_array", "two_masked", bytes([1]) + be32(8, 8 + len(plain[0])) + b"".join(plain))


# --- Sprite resources ----------------------------------------------------------------

def sprite_view(left, top, cel):
    data = struct.pack(">hh", left, top) + cel
    return data + b"\0" * (-len(data) % 4)


views = [sprite_view(-3 + i, 40 - i, rez_image(*c[1:])) for i, c in enumerate(cels[:3])]

# One frame of one view, right after the table
write("sprite_resource", "one_view", be32(4) + views[0])

# Frame 0 with eight views (bit 30), directions 5-7 mirroring 3-1 (bit 31 of frame offset + view
# word); frame 1 one mirrored view (bit 31 of the frame word); frame 2 sharing frame 0's first view
frame0 = 12
view_at = [frame0 + 32 + sum(len(v) for v in views[:i]) for i in range(3)]
dirs = [0, 1, 2, 1, 0, 0x80000000 | 1, 0x80000000 | 2, 0x80000000 | 1]
words = [(view_at[d & 3] - frame0) | (d & 0x80000000) for d in dirs]
body = be32(*words) + b"".join(views)
write("sprite_resource", "eight_views_mirrored_shared",
      be32(0x40000000 | frame0, 0x80000000 | view_at[2], view_at[0]) + body)


# --- Texture information, wall textures and flats --------------------------------------------------

def texture_seed(walls, image_bytes):
    info = be32(len(walls), 2, 1, 2 + len(walls)) + b"".join(be32(w, h, 0) for w, h in walls)
    return be32(len(info)) + info + image_bytes


wall_palette = b"".join(struct.pack(">H", 0x8000 | (i * 0x0421)) for i in range(16))
flat_palette = b"".join(struct.pack(">H", 0x8000 | (i * 0x0400)) for i in range(32))
flat_pixels = bytes((x ^ y) & 31 for y in range(64) for x in range(64))
# One buffer serves as every wall texture (16-colour palette, then 4-bit pixels) and as the flat (32-colour
# palette, then 64 x 64 bytes): the decoders read it from the start
shared = wall_palette + flat_palette[32:] + flat_pixels
write("textures", "two_walls_and_a_flat", texture_seed([(64, 64), (16, 128)], shared))
write("textures", "no_walls", texture_seed([], shared))
write("textures", "reject_wall_larger_than_data", texture_seed([(4096, 4096)], shared))

# --- config.ini ------------------------------------------------------------------------------------

write("ini_config", "settings", b"""[GameData]
CDImagePath = Zorv3DO.img
UseDataDirectory = 0
[Video]
Fullscreen = 0
RenderScale = 2
OutputResolutionW = -1
[Graphics]
DoFakeContrast = 1
[InputGeneral]
AnalogToDigitalThreshold = 0.5
[KeyboardControls]
Up = move_forward, menu_up
Left Ctrl = attack, menu_ok
\\= = automap_zoom_in
[MouseControls]
TurnSensitivity = 1.5
Button_Left = attack
Axis_Y = turn_left_right
[GameControllerControls]
DeadZone = 0.125
Button_A = use
Axis_LeftX = strafe_left_right
[Debug]
PerfCounterNumFramesToAverage = 15
[CheatKeySequences]
GodMode = IDDQD
""")
write("ini_config", "bad_values", b"[Video]\nRenderScale = -3\n[GameControllerControls]\nDeadZone = nan\n[MouseControls]\nTurnSensitivity = inf\n")

# --- Map sources -----------------------------------------------------------------------------------

write("map_source", "two_rooms", b"""# Two rooms joined by a doorway
sector floorpic=FLOOR ceilingpic=CEIL wall=STONE
  0 0
  256 0
  256 256
  0 256
  0 0
end
sector floorpic=FLOOR ceilingpic=SKY wall=STONE floor=16
  256 0
  512 0
  512 256
  256 256
  256 0
end
thing 64 64 90 1
""")
write("map_source", "room_with_a_pillar", b"""sector floorpic=FLOOR ceilingpic=CEIL wall=STONE light=200
  0 0
  512 0
  512 512
  0 512
  0 0
  loop
  192 192
  192 320
  320 320
  320 192
  192 192
end
thing 64 64 0 1
""")
write("map_source", "reject_open_outline", b"sector floorpic=FLOOR ceilingpic=CEIL wall=STONE\n  0 0\n  64 0\n  64 64\nend\n")

# --- Level resources -------------------------------------------------------------------------------
# Compiled from the map source seeds by the disc tool when it is given: ZORVDISC=build/zorvdisc

zorvdisc = os.environ.get("ZORVDISC")
if zorvdisc:
    import subprocess
    import tempfile
    order = ["things", "lines", "sides", "vertexes", "segs", "subsectors", "sectors", "nodes", "reject", "blockmap"]
    for name in ("two_rooms", "room_with_a_pillar"):
        with tempfile.TemporaryDirectory() as tmp:
            source = os.path.join(tmp, name + ".map")
            with open(os.path.join(HERE, "corpus", "map_source", name), "rb") as f:
                text = f.read().replace(b"STONE", b"BRICK1").replace(b"FLOOR", b"FLOOR1").replace(b"CEIL", b"PLATE1")
            with open(source, "wb") as f:
                f.write(text)
            subprocess.run([zorvdisc, "mapc", source, tmp], check=True, stdout=subprocess.DEVNULL)
            parts = []
            for part in order:
                with open(os.path.join(tmp, part + ".bin"), "rb") as f:
                    parts.append(f.read())
            write("level_loading", name, be32(*[len(p) for p in parts]) + b"".join(parts))
