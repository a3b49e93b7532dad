#!/usr/bin/env python3
"""Generates controls/QXSpellTable.cpp: the syllable table and the reading
table of every double-byte GBK code.

Usage: gen_spell_table.py [PINYIN_DICT_GO] [OUTPUT]

PINYIN_DICT_GO is the per-code-point reading dictionary of Debian's
golang-github-mozillazg-go-pinyin-dev (see README.md); OUTPUT defaults to
QXSpellTable.cpp beside this folder.
"""

import os
import re
import subprocess
import sys
import unicodedata

DEFAULT_DICT = "/usr/share/gocode/src/github.com/mozillazg/go-pinyin/pinyin_dict.go"
SOURCE_PACKAGE = "golang-github-mozillazg-go-pinyin-dev"

# Numbered 1 to 526 in this order; 0 means no reading.
SYLLABLES = """
a aes ai an ang ao ba bai baike baiwa ban bang bao be bei ben beng bi bia bian biao bie bin bing bo
bu ca cai cal can cang cao ce cen ceng ceok ceom ceon ceor cha chai chan chang chao che chen cheng
chi chong chou chu chua chuai chuan chuang chui chun chuo ci cis cong cou cu cuan cui cun cuo da dai
dan dang dao de defa dei deli dem den deng deo di dia dian diao die dim ding diu dong dou du duan dug
dui dul dun duo e ei en eng eo eol eom eos er fa fan fang fei fen feng fenwa fiao fo fou fu fui ga
gad gai gan gang gao ge gei gen geng geo geu gib go gong gongli gou gu gua guai guan guang gui gun
guo ha hai hal han hang hao haoke he hei hem hen heng heui ho hol hong hou hu hua huai huan huang hui
hun huo hwa hweong i ji jia jialun jian jiang jiao jie jin jing jiong jiu jou ju juan jue jun ka kai
kal kan kang kao ke keg kei kem ken keng keo keol keop keos keum ki kong kos kou ku kua kuai kuan
kuang kui kun kuo kweok kwi la lai lan lang lao le lei lem len leng li lia lian liang liao lie lin
ling liu liwa lo long lou lu luan lue lun luo lv m ma mai man mang mangmi mao mas me mei men meng meo
mi mian miao mie min ming miu mo mol mou mu myeo myeon myeong n na nai nan nang nao ne nei nem nen
neng neus ng ngag ngai ngam ni nian niang niao nie nin ning niu nong nou nu nuan nue nun nung nuo nv
nve o oes ol on ou pa pai pak pan pang pao pei pen peng peol phas phdeng phoi phos pi pian piao pie
pin ping po pou ppun pu q qi qia qian qiang qianke qianwa qiao qie qin qing qiong qiu qu quan que qun
ra ram ran rang rao re ren reng ri rong rou ru rua ruan rui run ruo sa saeng sai sal san sang sao se
sed sei sen seng seo seon sha shai shan shang shao she shei shen sheng shi shike shiwa shou shu shua
shuai shuan shuang shui shun shuo shw si so sol song sou su suan sui sun suo ta tae tai tan tang tao
tap te tei teng teo teul teun ti tian tiao tie ting tiu tol ton tong tou tu tuan tui tun tuo uu wa
wai wan wang wei wen weng wie wo wu xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun ya
yan yang yao ye yen yi yin ying yo yong you yu yuan yue yug yun za zad zai zan zang zao ze zei zen
zeng zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui
zhun zhuo zi zo zong zou zu zuan zui zun zuo
""".split()

# Entries whose reading is fixed whatever the source says: the common reading
# of characters with several, and readings the source lacks. None means no
# reading.
PINNED = {
    0xB0A1: ("啊", "a"),
    0xD6D0: ("中", "zhong"),
    0xB9FA: ("国", "guo"),
    0xD0D0: ("行", "hang"),
    0xB3A4: ("长", "zhang"),
    0xD6D8: ("重", "zhong"),
    0xC0D6: ("乐", "le"),
    0xC1CB: ("了", "le"),
    0xBBE1: ("会", "hui"),
    0xB5C4: ("的", "de"),
    0xB5D8: ("地", "di"),
    0xB5A5: ("单", "dan"),
    0xD5CB: ("账", "zhang"),
    0x8140: ("丂", "yu"),
    0xF7FE: ("齄", "zha"),
    0xFE40: ("兀", None),
    # Units of measure with a prefix, and readings that are not Mandarin.
    0x83C4: ("兡", "baike"),
    0xAD99: ("瓩", "qianwa"),
    0x83BF: ("兛", "qianke"),
    0x86ED: ("嗧", "jialun"),
    0xB380: ("硛", "ceok"),
    0x97D2: ("椧", "myeong"),
}

FIRST_LEAD, LAST_LEAD = 0x81, 0xFE
FIRST_TRAIL, LAST_TRAIL = 0x40, 0xFE
COLUMNS = LAST_TRAIL - FIRST_TRAIL + 1  # 191
SYMBOL_LEADS = range(0xA1, 0xAA)  # rows 0xA1 to 0xA9 hold no readings


def check_syllables():
    if len(SYLLABLES) != 526:
        sys.exit(f"syllable table has {len(SYLLABLES)} entries, expected 526")
    if SYLLABLES != sorted(SYLLABLES) or len(set(SYLLABLES)) != len(SYLLABLES):
        sys.exit("syllable table is not strictly alphabetical")
    for s in SYLLABLES:
        if not re.fullmatch(r"[a-z]{1,6}", s):
            sys.exit(f"bad syllable {s!r}")


def load_dict(path):
    entries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\s*0x([0-9A-Fa-f]+):\s*"([^"]*)",', line)
            if m:
                entries[int(m.group(1), 16)] = m.group(2)
    if len(entries) < 20000:
        sys.exit(f"{path}: only {len(entries)} entries read; not a reading dictionary?")
    return entries


def plain_spelling(reading):
    """Toneless spelling with ü written as v."""
    decomposed = unicodedata.normalize("NFD", reading.strip().lower())
    kept = "".join(c for c in decomposed if not unicodedata.combining(c) or c == "\u0308")
    return unicodedata.normalize("NFC", kept).replace("ü", "v")


def syllable_number(reading, numbers):
    spelling = plain_spelling(reading)
    if spelling in numbers:
        return numbers[spelling]
    # The table spells lüe as lue.
    if "v" in spelling and spelling.replace("v", "u") in numbers:
        return numbers[spelling.replace("v", "u")]
    return 0


def build_readings(entries, numbers):
    table = []
    for lead in range(FIRST_LEAD, LAST_LEAD + 1):
        for trail in range(FIRST_TRAIL, LAST_TRAIL + 1):
            code = (lead << 8) | trail
            number = 0
            if lead not in SYMBOL_LEADS:
                try:
                    char = bytes([lead, trail]).decode("gbk")
                except UnicodeDecodeError:
                    char = None
                if char is not None and len(char) == 1 and ord(char) in entries:
                    number = syllable_number(entries[ord(char)].split(",")[0], numbers)
            if code in PINNED:
                char, syllable = PINNED[code]
                decoded = bytes([lead, trail]).decode("gbk")
                if unicodedata.normalize("NFKC", decoded) != char:
                    sys.exit(f"pinned code {code:04X} is not {char}")
                number = numbers[syllable] if syllable else 0
            table.append(number)
    return table


def emit(path, table, source_path):
    version = package_version()
    out = []
    out.append("// Generated by controls/tools/gen_spell_table.py; do not edit.")
    out.append(f"// Readings from {SOURCE_PACKAGE} {version} ({os.path.basename(source_path)}).")
    out.append('#include "controls/QXSpell.h"')
    out.append("")
    out.append("namespace QXSpell {")
    out.append("")
    out.append("const char SyllableTable[SyllableCount + 1][7] = {")
    line = '    ""'
    for s in SYLLABLES:
        item = f', "{s}"'
        if len(line) + len(item) > 100:
            out.append(line + ",")
            line = "    " + item[2:]
        else:
            line += item
    out.append(line + ",")
    out.append("};")
    out.append("")
    out.append("const quint16 ReadingTable[ReadingRows * ReadingColumns] = {")
    for row in range(LAST_LEAD - FIRST_LEAD + 1):
        out.append(f"    // {row + FIRST_LEAD:02X}")
        values = table[row * COLUMNS:(row + 1) * COLUMNS]
        line = "   "
        for v in values:
            item = f" {v},"
            if len(line) + len(item) > 100:
                out.append(line)
                line = "   "
            line += item
        out.append(line)
    out.append("};")
    out.append("")
    out.append("} // namespace QXSpell")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def package_version():
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", SOURCE_PACKAGE],
                              capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "(version unknown)"


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_DICT
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "QXSpellTable.cpp")
    check_syllables()
    numbers = {s: i + 1 for i, s in enumerate(SYLLABLES)}
    table = build_readings(load_dict(source), numbers)
    emit(target, table, source)
    used = {n for n in table if n}
    print(f"{len(table)} entries, {table.count(0)} without a reading, "
          f"{len(used)} of {len(SYLLABLES)} syllables used", file=sys.stderr)


if __name__ == "__main__":
    main()
