#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz harnesses into fuzz/corpus/<harness>/.

The seeds are small, well-formed inputs that reach deep into each reader, so that the fuzzer's
mutations start from courses that run rather than from noise. Course folders given on the command
line (each with the six data files and NAME, as zeft-course builds them) are packed as further
course_frames seeds.

    python3 fuzz/make_seeds.py [COURSE_FOLDER ...]
"""
import pathlib
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"
FILES = ["PC2DR1", "PC2SCN1", "PC2REF1", "PC2DR2", "PC2SCN2", "PC2REF2", "NAME"]
SEGMENT_END = 0xFD

# Keys of the course_frames input: bytes below 0xE0 are ordinary keys, 0xE0 + n a special key.
ENTER, ESC, CTRL_C, BACKSPACE = b"\r", b"\x1b", b"\x03", b"\x08"
F1, F2, F3, F4, F5, F6, F7, F8, F9 = (bytes([0xE0 + i]) for i in range(9))
LEFT, RIGHT, INS, DEL, CTRL_PRTSC = (bytes([0xE9 + i]) for i in range(5))
WAIT = b"\xff"


def cp866(text):
    return text.encode("cp866")


def stream(segments):
    out = b""
    for row, col, text in segments:
        out += struct.pack("<hh", row - 1, col - 1) + text + bytes([SEGMENT_END])
    return out + bytes([SEGMENT_END])


def jump(target, message_record=0, lines=0, tune=0):
    return struct.pack("<hhBB", target, message_record, lines, tune)


class DataSet:
    """Frames at their numbers, texts and feedback lines laid out from text record 1."""

    def __init__(self):
        self.frames = {}
        self.texts = b""
        self.hints = {}

    def text(self, segments):
        data = stream(segments)
        records = max(1, -(-len(data) // 86))
        first = len(self.texts) // 86 + 1
        self.texts += data.ljust(records * 86, b"\0")
        return first, records

    def message(self, row, col, colour, text):
        first = len(self.texts) // 86 + 1
        self.texts += (struct.pack("<hhBB", row, col, colour, 0) + cp866(text).ljust(79, b" ") + b"\0")
        return first

    def frame(self, number, type_code, mode, param, segments, body=b"", topic=4, row=0, col=0,
              menu_answer=0, clear=b"Y", hint=None):
        first, count = self.text(segments)
        head = struct.pack("<hBBhhBBh", first, topic, count, row, col, 0, menu_answer, type_code)
        head += clear + mode + struct.pack("<h", param)
        self.frames[number] = (head + body).ljust(70, b"\0")
        if hint:
            colour, hrow, hcol, text = hint
            self.hints[number] = bytes([colour, hrow, hcol]) + cp866(text).ljust(20, b" ")

    def files(self):
        last = max(self.frames) if self.frames else 0
        frames = b"".join(self.frames.get(n, b"\0" * 70) for n in range(1, last + 1))
        hints = b"".join(self.hints.get(n, b"\0" * 23) for n in range(1, last + 1))
        return frames, self.texts, hints


def learner(saved_frame, display_mode, name):
    return (struct.pack("<hh", saved_frame, display_mode) + cp866(name).ljust(30, b" ")).ljust(128, b"\0")


def part1_course():
    s = DataSet()
    right = s.message(22, 5, 2, "Верно!")
    wrong = s.message(22, 5, 4, "Попробуйте ещё раз.")
    s.frame(1, 2, b"A", 4, [(3, 5, b"\x06" + cp866("Как вас зовут?"))], row=5, col=10)
    s.frame(4, 0, b"0", 5, [(2, 3, b"\x0e" + cp866("Добро пожаловать") + b"\x15" + cp866(" в курс")),
                            (10, 1, b"\x09" + cp866("Нажмите клавишу"))],
            hint=(14, 24, 50, "любая клавиша"))
    s.frame(5, 100, b"1", 3, [(5, 5, cp866("1 - дальше  2 - назад  3 - ответ"))],
            body=jump(6) + jump(4, right, 1, 1) + jump(7), row=7, col=5, menu_answer=1)
    s.frame(6, 32, b"A", 3, [(4, 4, cp866("Оглавление диска?"))],
            body=cp866("DIR").ljust(40, b" ") + jump(5, right, 1, 1) + jump(6, wrong, 1, 2), row=20, col=30,
            hint=(10, 24, 40, "DIR"))
    s.frame(7, 6, b"A", 0, [(4, 4, cp866("Да или нет?"))],
            body=b" " * 40 + jump(8) + jump(4), row=6, col=20)
    s.frame(8, 25, b"A", 2, [(4, 4, cp866("Цифра?"))], body=jump(4) + jump(5), row=6, col=20)
    s.frame(9, 26, b"A", 4, [(4, 4, cp866("Запомните цифры"))], row=10, col=10)
    s.frame(10, 28, b"A", 4, [(4, 4, cp866("TIME"))], body=jump(4) * 4)
    s.frame(11, 34, b"A", 0, [(4, 4, cp866("1,5RL ^Z LINE"))],
            body=b" " * 40 + jump(4, right, 1, 1) + jump(11), row=12, col=3)
    s.frame(12, 27, b"A", 4, [(4, 4, cp866("Ctrl+Break"))], row=12, col=3)
    return s


def part2_course():
    s = DataSet()
    right = s.message(22, 5, 2, "Хорошо")
    s.frame(78, 35, b"A", 79, [(3, 3, cp866("Наберите текст"))],
            body=cp866("DIR").ljust(40, b" ") + jump(79, right, 1, 1) + jump(78), row=10, col=3)
    s.frame(79, 0, b"0", 80, [(3, 3, cp866("Дальше"))])
    s.frame(80, 4, b"A", 0, [(3, 3, cp866("Esc или F7"))], topic=78)
    return s


def pack_course(files):
    out = b""
    for name in FILES:
        data = files.get(name)
        if data is not None and len(data) >= 0xFFFF:
            raise SystemExit(f"{name}: {len(data)} bytes is more than a seed's 16-bit length holds")
        out += struct.pack("<H", 0xFFFF) if data is None else struct.pack("<H", len(data)) + data
    return out


def course_files(part1, part2, name):
    f1, t1, h1 = part1.files()
    f2, t2, h2 = part2.files()
    files = dict(zip(FILES, [f1, t1, h1, f2, t2, h2]))
    if name is not None:
        files["NAME"] = name
    return files


def write(harness, name, data):
    folder = CORPUS / harness
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def course_frames_seeds(extra_folders):
    p1, p2 = part1_course(), part2_course()
    returning = learner(6, 0, "Иван")
    walk = ENTER + b"2" + ENTER + b"dir" + ENTER + F9 + WAIT + b"1" + ESC + F8 + F7 + b"y" + F9 + ENTER
    write("course_frames", "first_run", b"\x00" + pack_course(course_files(p1, p2, None)) + b"y" + WAIT + cp866("Иван") + ENTER + walk)
    write("course_frames", "home_frame", b"\x00" + pack_course(course_files(p1, p2, returning)) + walk)
    write("course_frames", "monochrome", b"\x02" + pack_course(course_files(p1, p2, learner(0, 1, ""))) + walk)
    write("course_frames", "part2", b"\x01" + pack_course(course_files(p1, p2, learner(0, 0, "A"))) + b"DIR" + ENTER + WAIT + b" " + F7 + ESC)
    broken_files = course_files(p1, p2, returning)
    broken_files["PC2SCN1"] = broken_files["PC2SCN1"][:100]
    write("course_frames", "text_cut_short", b"\x00" + pack_course(broken_files) + walk)
    for i, folder in enumerate(extra_folders):
        files = {n: (folder / n).read_bytes() for n in FILES if (folder / n).is_file()}
        files["NAME"] = learner(0, 0, "Ученик")
        write("course_frames", f"built_course_{i + 1}", b"\x00" + pack_course(files) + walk * 4)


def text_renderer_seeds():
    head = lambda back, mode, row, col, attr: bytes([back, mode]) + struct.pack("<hhB", row, col, attr)
    write("text_renderer", "colours", head(1, 0, 2, 3, 0x17) + b"\x0e" + cp866("Жёлтый") + b"\x15\x02" + cp866("зелёный") + b"\xfd\x09tab")
    write("text_renderer", "monochrome", head(0, 1, 24, 70, 7) + b"\x10\x1f" + cp866("мигает за краем строки") + b"\x0a!")
    write("text_renderer", "off_screen", head(7, 0, -3, 79, 0x70) + b"\x09\x09\x09" + cp866("вне экрана") + b"\xfd\xfd")


def learner_record_seeds():
    write("learner_record", "returning", b"\x00" + struct.pack("<hB", 78, 1) + b"\x04" + cp866("Петя") + learner(184, 0, "Иван"))
    write("learner_record", "first_run", b"\x01" + struct.pack("<hB", 0, 2) + b"\x00")
    write("learner_record", "short_file", b"\x02" + struct.pack("<hB", 584, 0) + b"\x03" + cp866("Оля") + b"\x2a\x00\x02")
    write("learner_record", "long_file", b"\x00" + struct.pack("<hB", -1, 2) + b"\x28" + b"N" * 40 + learner(4, 1, "X") + bytes(range(256)))


def music_notation_seeds():
    for name, tune in [("right", "O3L16CL2F"), ("wrong", "O1L16CO0L2C"),
                       ("everything", "T200 MS O4 L8 C#D-E F+.G.. P4 N37 MN > A < B ML C64 MF MB T32 L1 O6 B"),
                       ("refused", "O9 X")]:
        write("music_notation", name, tune.encode())


def key_decoder_seeds():
    esc = b"\x1b"
    sequences = [b"[11~", b"[12~", b"[15~", b"[17~", b"[21~", b"OP", b"OQ", b"[A", b"[D", b"[2~", b"[3~",
                 b"[1;5C", b"Op", b"On", b"OM", b"1", b"0", b"x", b"[[A", b"[<0;3;4M", b"[200~"]
    write("key_decoder", "sequences", b"\x00\x00" + b"".join(esc + s for s in sequences) + esc)
    write("key_decoder", "utf8_text", b"\x00\x05\x01\x02\x03\x07\x10" + "Привет, мир! ё Ё №".encode() + b"\xff\xc3\x28\xe2\x82")
    write("key_decoder", "one_byte_set", b"\x01\x00" + bytes(range(0x20, 0x100)))
    replies = [b"[M #!", b"[<0;12;5m", b"]11;rgb:0000/0000/0000\x07", b"]10;rgb:ffff/ffff/ffff\x1b\\",
               b"P1$r0m\x1b\\", b"_Gi=1;OK\x1b\\", b"[24;80R", b"[?62;22c", b"[I", b"]unended"]
    write("key_decoder", "replies", b"\x00\x02\x03\x05" + b"x".join(esc + s for s in replies))
    write("key_decoder", "controls", b"\x00\x03\x00\x01\x02" + bytes(range(0, 0x20)) + b"\x7f")


def course_source_seeds():
    sources = sorted((HERE.parent / "course" / "part1").glob("*.toml"))
    text = b"\n".join(p.read_bytes() for p in sources if p.name != "data_set.toml")
    if text:
        write("course_source", "starter_part1", b"\x00" + text)
    sources = sorted((HERE.parent / "course" / "part2").glob("*.toml"))
    text = b"\n".join(p.read_bytes() for p in sources if p.name != "data_set.toml")
    if text:
        write("course_source", "starter_part2", b"\x01" + text)
    write("course_source", "one_frame", b"\x00" + '''[[frame]]
number = 4
type = 0
mode = "pause"
clear = true
next = 4
text = \'\'\'
{yellow}   Нажмите любую клавишу.
\'\'\'
'''.encode())


def dos_prompt_seeds():
    # Drive bits: B fitted with a disk, DIR /P pages of five lines.
    lesson = (b"dir\ndir /w /p\n\xff \n\xff \ncopy con a.txt\nhello\n\x1a\ntype a.txt\ncopy a.txt b:\n"
              b"copy *.txt notes\ndir notes\nren a.txt b.txt\ndel *.*\nx\ny\nmd x\ncd x\ncd ..\nrd x\n"
              b"time\n12:00\n\ndate 1-2-88\nformat b:\nver\ncls\nfoo\nc:\n")
    write("dos_prompt", "lesson", bytes([0x03 | (3 << 2)]) + lesson)
    write("dos_prompt", "empty_drive", b"\x01b:\n\xffx\n\xffr\n\xfd\n\xffr\ndir b:\n\xfd\ndir b:\n\xfe\ncopy con b:x\n")
    write("dos_prompt", "deep_and_full", b"\x00" + b"md a\ncd a\n" * 34 + b"cd \\\ncopy con big\n" + b"y" * 120 + b"\n\x1a\n")
    # Output held up and broken off, at the prompt and inside COPY CON and DIR /P.
    write("dos_prompt", "held_output", b"\x00type letter.txt\n\xfc\n\xfb\ndir\n\xfb\n\xfc\ncopy con a\nx\n\xfb\n"
          b"dir /p\n\xfc\n\xff\x03\n\xfb\n")


def dos_line_editor_seeds():
    f1, f2, f3, f4, f5, f6, left, right, ins, dele = (bytes([0xF0 + i]) for i in range(10))
    write("dos_line_editor", "template_keys", b"\x02" + b"DIR LETTER.TXT\r" + f3 + b"\r" + f1 + f2 + b"L" + f4 + b"T"
          + ins + b"x" + ins + dele + f3 + f5 + f3 + b"\x1b" + f3 + b"\x08\x08" + left + right + f6 + b"\x03")
    write("dos_line_editor", "full_line", b"\x4f" + b"x" * 200 + b"\t\x01" + b"\x08" * 3 + b"\r" + f3 + b"\r")


def dos_stored_forms_seeds():
    def disk(label, entries):
        out = bytes([len(label)]) + label + struct.pack("<H", len(entries))
        for kind, path, data, answer in entries:
            zero_filled = kind != 1 and len(data) > 0 and data.count(0) == len(data)
            out += bytes([kind | (0x80 if zero_filled else 0), len(path)]) + path + struct.pack("<HH", 0x0E71, 0x6000)
            if kind != 1:
                out += struct.pack("<I", len(data)) + (b"" if zero_filled else data)
            if kind == 2:
                out += struct.pack("<H", len(answer)) + answer
        return out
    a = disk(b"LESSONS", [(2, b"FORMAT.COM", b"P" * 1500, b"Insert new diskette\n"), (0, b"LETTER.TXT", b"Dear friend,\r\n", b""),
                          (2, b"CHESS.EXE", bytes(30720), b"Needs colour\n"),
                          (1, b"NOTES", b"", b""), (0, b"NOTES\\TODO.TXT", b"buy bread\r\n", b"")])
    write("dos_stored_forms", "two_drives", b"\x00" + b"\x02\x03" + a + disk(b"", [(0, b"README", b"on B\r\n", b"")]))
    write("dos_stored_forms", "one_drive", b"\x00" + b"\x02\x00" + a)
    goal = b"\x02\x03" + bytes([15]) + b"TYPE LETTER.TXT" + bytes([8]) + b"A:\\NOTES" + b"\x02"
    goal += b"\x01\x0aLETTER.TXT" + struct.pack("<H", 3) + b"x\r\n" + b"\x02\x0cB:\\OLD\\A.TXT"
    write("dos_stored_forms", "goal", b"\x01" + goal)
    setup = b"\x02\x00" + a
    practice = b"\x02" + struct.pack("<H", 2)
    practice += struct.pack("<HB", 4, 3) + struct.pack("<I", len(setup)) + setup + struct.pack("<H", len(goal)) + goal
    practice += struct.pack("<HB", 5, 0) + struct.pack("<H", len(goal)) + goal
    write("dos_stored_forms", "practice_file", b"\x02" + practice)


def main():
    extra = [pathlib.Path(a) for a in sys.argv[1:]]
    course_frames_seeds(extra)
    text_renderer_seeds()
    learner_record_seeds()
    music_notation_seeds()
    key_decoder_seeds()
    course_source_seeds()
    dos_prompt_seeds()
    dos_line_editor_seeds()
    dos_stored_forms_seeds()


if __name__ == "__main__":
    main()
