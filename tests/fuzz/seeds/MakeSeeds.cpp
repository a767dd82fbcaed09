// Writes the seed corpora of the fuzz harnesses: a handful of small valid inputs per target,
// made with the engine's own writers where it has them (LZSS encoder, serializer, scrambler).
// Usage: fuzz_make_seeds <corpus folder>   (tests/fuzz/corpus)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "foundation/archive/LzssEncoder.h"
#include "foundation/files/DataFile.h"
#include "foundation/serialize/QBoolArray.h"
#include "foundation/serialize/QSerialize.h"
#include "platform/fs/HostPath.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Root of the corpus. main sets it from the command line before any seed is written, and Put
// places each seed in a subfolder named after its target.
fs::path g_Corpus;
// Counts the files Put has written; main prints it once every seed writer has run.
int g_Written = 0;

// Creates the target's folder as needed and truncates any file of the same name, so running again
// replaces the old seeds. Any failed write ends the whole program with status 1.
void Put(const std::string& target, const std::string& name, const Bytes& bytes)
{
    const fs::path folder = g_Corpus / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s/%s\n", target.c_str(), name.c_str());
        std::exit(1);
    }
    ++g_Written;
}

// Copies the string's bytes as they are, so UTF-8 text such as 表示 keeps its multi-byte sequences.
Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Little-endian, low byte first: 0x12345678 appends 78 56 34 12.
void AppendLe32(Bytes& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// head is taken by value and returned grown, so the caller's vector is not changed.
Bytes Concat(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A text long and repetitive enough for the encoder to accept.
const std::string kRepeated =
    "The engine reads this line.\r\nThe engine reads this line again.\r\n"
    "The engine reads this line again and again.\r\n表示のテスト\r\n";

// Runs the engine's own LZSS encoder over the text; count receives the stream length. A nonzero
// result from LzssEncode ends the program with status 1, and nothing written so far is removed.
Bytes Encode(const std::string& text)
{
    CLzssEncoder encoder;
    std::unique_ptr<std::uint8_t[]> stream;
    std::uint32_t count = 0;
    if (encoder.LzssEncode(reinterpret_cast<const std::uint8_t*>(text.data()), stream,
                           static_cast<std::uint32_t>(text.size()), count, true) != 0) {
        std::fprintf(stderr, "the encoder refused a seed text\n");
        std::exit(1);
    }
    // Copies exactly count bytes out of the buffer the encoder filled.
    return Bytes(stream.get(), stream.get() + count);
}

void LzssSeeds()
{
    // Each lzss seed is a mode byte, then the decoded size as 16 bits low byte first, then the
    // stream. Sizes above 65535 would be cut to their low 16 bits.
    const Bytes stream = Encode(kRepeated);
    const auto header = [](std::uint8_t mode, std::uint32_t size) {
        return Bytes{mode, static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8)};
    };
    const auto size = static_cast<std::uint32_t>(kRepeated.size());
    Put("lzss", "allocated", Concat(header(1, size), stream));
    Put("lzss", "caller-buffer", Concat(header(0, size), stream));
    // Declares three times the bytes the stream holds, so decoding runs out of input first.
    Put("lzss", "runs-out", Concat(header(1, size * 3), stream));
    // The header carries size / 16 + 1; for a size of 150 that is 10.
    Put("lzss", "sixteen-byte-units", Concat(header(3, size / 16 + 1), stream));
    // One group: a literal "A" then a reference of 18 bytes back into it.
    Put("lzss", "overlapping-reference", Concat(header(0, 19), Bytes{0x01, 'A', 0xEE, 0xFF}));

    // The differential target wants outputs past the first 4 KB: text, 32-bit pixel rows
    // with short repeats, and bytes that no reference shortens.
    std::string text;
    // Appends kRepeated from a start offset of (current length mod 7) * 3, between 0 and 18.
    // Successive pieces therefore begin at different points until the text passes 12000 bytes.
    while (text.size() < 12000)
        text += kRepeated.substr(text.size() % 7 * 3);
    std::string pixels;
    // 4000 pixels of four bytes each. The low byte changes every 7 pixels and the next byte every
    // 160 pixels; the third byte is the top three bits of the product, so it lies in 0..7.
    for (std::uint32_t x = 0; pixels.size() < 16000; ++x) {
        const std::uint32_t pixel = (x / 7 % 256) | (x / 160 % 256) << 8 | (x * 2654435761u >> 29) << 16;
        // The pixel's four bytes are appended in host byte order.
        pixels.append(reinterpret_cast<const char*>(&pixel), 4);
    }
    // The lzssdiff header is a 24-bit size, low byte first, which covers every size used here.
    const auto sized = [](std::uint32_t size) {
        return Bytes{static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                     static_cast<std::uint8_t>(size >> 16)};
    };
    Put("lzssdiff", "text", Concat(sized(static_cast<std::uint32_t>(text.size())), Encode(text)));
    Put("lzssdiff", "pixels", Concat(sized(static_cast<std::uint32_t>(pixels.size())), Encode(pixels)));
    // Asks for twice the text's length, so the stream ends long before the output is full.
    Put("lzssdiff", "runs-out", Concat(sized(static_cast<std::uint32_t>(text.size() * 2)), Encode(text)));
    Bytes literals;
    // A raw byte pattern with no encoder involved. Every ninth byte is 0xFF, or 0x7E when its
    // index is also a multiple of 5. The bytes in between come from a multiplicative hash of the
    // index.
    for (std::uint32_t i = 0; literals.size() < 9 * 700; ++i) {
        if (i % 9 == 0)
            literals.push_back(i % 5 == 0 ? 0x7E : 0xFF);
        else
            literals.push_back(static_cast<std::uint8_t>(i * 2654435761u >> 24));
    }
    Put("lzssdiff", "literals", Concat(sized(6000), literals));
}

// One archive entry: name, content before packing, and whether Archive stores it LZSS-encoded
// through Encode.
struct Member {
    std::string name;
    Bytes unpacked;
    bool pack = false;
};

// An archive with the given magic and entry layout.
Bytes Archive(const char* magic, std::size_t nameSize, bool sizesApart, const std::vector<Member>& members)
{
    // Layout: 8 magic bytes, a 32-bit entry count, then the entry table, then the stored data in
    // entry order. Each entry holds a zero-padded name of nameSize bytes, the data offset and the
    // unpacked size, plus the stored size when sizesApart is set.
    const std::size_t entrySize = nameSize + (sizesApart ? 12 : 8);
    // Copies exactly eight bytes of magic and no terminator, so every magic passed must have at
    // least eight characters.
    Bytes bytes(magic, magic + 8);
    AppendLe32(bytes, static_cast<std::uint32_t>(members.size()));
    // The first data offset follows the header and the whole table. With nameSize 32, no separate
    // sizes and two members that is 12 + 40 * 2 = 92.
    std::uint32_t offset = static_cast<std::uint32_t>(12 + entrySize * members.size());
    std::vector<Bytes> data;
    for (const Member& m : members) {
        const Bytes stored = m.pack ? Encode(std::string(m.unpacked.begin(), m.unpacked.end())) : m.unpacked;
        Bytes name(nameSize, 0);
        // The name goes into a zero-filled field, and bytes after the name stay 0.
        std::copy(m.name.begin(), m.name.end(), name.begin());
        bytes.insert(bytes.end(), name.begin(), name.end());
        AppendLe32(bytes, offset);
        AppendLe32(bytes, static_cast<std::uint32_t>(m.unpacked.size()));
        if (sizesApart)
            AppendLe32(bytes, static_cast<std::uint32_t>(stored.size()));
        // The offset advances by the stored size, which may be the packed one, so each entry
        // points at its own data.
        offset += static_cast<std::uint32_t>(stored.size());
        data.push_back(stored);
    }
    for (const Bytes& d : data)
        bytes.insert(bytes.end(), d.begin(), d.end());
    return bytes;
}

void PackSeeds()
{
    const Bytes lines = Text("line one\r\nline two\r\n");
    Put("pack", "plain", Archive("quorpack", 32, false, {{"a.txt", lines}, {"b.bin", Bytes{0, 1, 2, 3}}}));
    Put("pack", "packed", Archive("quorpkEx", 32, true, {{"A.TXT", Text(kRepeated), true}, {"c.txt", lines}}));
    Put("pack", "long-names",
        Archive("quorpkDx", 256, true, {{"a.txt", lines}, {std::string(200, 'n') + ".txt", Text(kRepeated), true}}));
    Put("pack", "first-entry-name", Archive("quorpack", 32, false, {{"表示.txt", lines}}));
    Put("pack", "nested-name",
        Archive("quorpkEx", 32, true, {{"bg\\sub\\Title.txt", Text(kRepeated), true}, {"a.txt", lines}}));
}

void DataFileSeeds()
{
    // Each datafile seed begins with one extra byte ahead of the text it carries.
    Put("datafile", "crlf", Concat(Bytes{0x37}, Text("line1\r\n\"quoted\r\nstring\"\r\n\"one\"\r\n\"END\"\r\n")));
    Put("datafile", "lf-only", Concat(Bytes{0x00}, Text("lf only\n\"q\"\nlone\rcr\n")));
    Put("datafile", "no-line-end", Concat(Bytes{0x21}, Text("表示 without an end")));
    Bytes tagged = Text("a\r\n\"b\"\r\n");
    // The text is scrambled in place and then placed after the "QPK1" tag.
    ScrambleQpk(tagged.data(), tagged.size());
    Put("datafile", "scrambled", Concat(Bytes{0xF3}, Concat(Text("QPK1"), tagged)));
}

// A dump file written by the serializer: fill adds the groups.
template <typename Fill>
Bytes DumpOf(Fill fill)
{
    // The temporary name includes the process id, so two runs at the same time use different
    // files. The serializer takes an engine path, so the host path is converted first; failure
    // ends the program.
    const fs::path host = fs::temp_directory_path() / ("qls-seed-" + std::to_string(::getpid()) + ".dat");
    std::string engine;
    if (!HostToEnginePath(host.string(), engine)) {
        std::fprintf(stderr, "no engine path for %s\n", host.c_str());
        std::exit(1);
    }
    QSerialize s;
    // Save mode is set before fill adds any group.
    s.SetSaveMode(true);
    fill(s);
    // Reads the saved file back and removes it, and returns its bytes.
    if (!s.Save(engine, false)) {
        std::fprintf(stderr, "the serializer could not save a seed\n");
        std::exit(1);
    }
    std::ifstream in(host, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(host);
    return bytes;
}

// Saves a dump through the serializer and returns the file's bytes.
Bytes SaveDump(bool shifted)
{
    // Writes two groups, "ABC" with id 0 and "VARS" with id 1, each holding all eleven kinds once.
    // Their order is rotated by the group number and by shifted. For example, group 1 with shifted
    // set begins with kind (0 + 1 + 1) mod 11 = 2, the int.
    return DumpOf([shifted](QSerialize& s) {
        // Group g is written in the order the harness reads it: kind (k + g) mod 11.
        for (std::uint32_t g = 0; g < 2; ++g) {
            s.Start(g == 0 ? "ABC" : "VARS", g);
            for (int k = 0; k < 11; ++k) {
                switch ((k + static_cast<int>(g) + (shifted ? 1 : 0)) % 11) {
                case 0: { std::uint32_t v = 7; s.Set(v, "dword"); break; }
                // The key comes from QSerialize::TagWord on the variable's name.
                case 1: { std::uint32_t key = QSerialize::TagWord("#abc"); s.SetVarName(key); break; }
                case 2: { int v = -3; s.Set(v, "int"); break; }
                case 3: { std::string v = "表示"; s.Set(v, "string"); break; }
                case 4: { bool v = true; s.Set(v, "bool"); break; }
                case 5: { RECT v{1, 2, 30, 40}; s.Set(v, "rect"); break; }
                case 6: { std::vector<int> v{1, -2, 3}; s.Set(&v, "ints"); break; }
                case 7: { std::vector<std::int64_t> v{kFixedOne, -5}; s.Set(&v, "int64s"); break; }
                case 8: { std::vector<std::string> v{"a", "", "bcdef"}; s.Set(&v, "strings"); break; }
                case 9: { std::vector<QValue> v{{kFixedOne, "n"}, {0, "\"text"}}; s.Set(&v, "values"); break; }
                // Case 10 is an empty QBoolArray.
                default: { QBoolArray v; s.Set(&v, "bools"); break; }
                }
            }
            s.End();
        }
    });
}

void SerializeSeeds()
{
    const Bytes dump = SaveDump(false);
    Put("serialize", "two-groups", dump);
    Put("serialize", "shifted-order", SaveDump(true));
    // The first word holds the offset of the dump that follows.
    Bytes atOffset;
    // 8 is the size of the two words in front of the dump, so the dump begins right after them.
    AppendLe32(atOffset, 8);
    AppendLe32(atOffset, 0);
    Put("serialize", "at-offset", Concat(atOffset, dump));
}

void ScriptSeeds()
{
    // Mixes valid lines with odd ones: spaces around values, trailing empty items, a line without
    // '=', a key given twice and a last line with no line end.
    Put("script", "definitions", Text(
        "; settings\r\n#GWS=640,480\r\n#WIN = 1.5 , -2,,\r\n$STR=\"a\" , \"b\",\"表示\"\r\n"
        "$ONE=\"x\"\r\n#NOEQUALS\r\n#ABC=1\r\n#ABC=2,3\r\n"));
    Put("script", "script", Text(
        ":0\r\n@CFM #a=1+2*3\r\nHello, \r\nworld#\r\n:AB\r\n@CIF #a>1,\":0\"\r\n"
        "@CSA #a,1,2\r\n:A00\r\n@SBC \"x\",1,$s\r\n@CWT (1+2)*3\r\n@CED\r\ntrailing text"));
    // Lines end in LF alone.
    Put("script", "lf-lines", Text("#K=1\n:1\n@CED\nshown?\n$S=\"q\"\n"));
}

void CompileSeeds()
{
    // Each line becomes its own seed, named line-0 to line-11.
    const char* lines[] = {
        "@CFM #a=1+2*3", "@CFM $a=\"x\"+\"y\"", "@CSA #a,1,2,3", "@SBC \"x\",1,$s", "@CIF #a>1 & #b<2,\":AB\"",
        "@CWT (1+2)*3 % 4", "@CLS #abc", "@CIP 1,2,", ":AB", "plain text line#", "@CFM #a[2]=-#b[1]/3.25",
        "@CFM $a=\"表示\"",
    };
    int i = 0;
    for (const char* line : lines)
        Put("compile", "line-" + std::to_string(i++), Text(line));
}

void DataArraySeeds()
{
    // Uses LF endings in "both" and CRLF in the other two.
    Put("dataarray", "array", Text(
        "$DVL=\"a\",\"b\",\"表\",\"c\"\r\n#DVN=1,2,3,4\r\n>ab表c\r\n>cba\r\n>x\r\n"));
    Put("dataarray", "data", Text("#DT0=1,2.5,-3\r\n$DT5=\"x\",\"y\"\r\n#DT9=7\r\n$DT1=\"s\"\r\n"));
    Put("dataarray", "both", Text("$DVL=\"a\"\n#DVN=9\n>aa\n#DT0=1\n"));
}

Bytes QgaImage(std::int32_t width, std::int32_t height, bool packed)
{
    // Every third pixel, starting at index 0, is all zero; the others share one colour with alpha
    // 0xFF. The header is "qga\0" followed by width, height, packed flag, raw size and stored
    // size. A 2 x 1 raw image therefore has a 24-byte header and 8 bytes of pixels.
    std::string pixels;
    for (std::int32_t i = 0; i < width * height; ++i)
        pixels += i % 3 ? std::string("\x10\x20\x30\xFF", 4) : std::string("\x00\x00\x00\x00", 4);
    const Bytes payload = packed ? Encode(pixels) : Text(pixels);
    Bytes bytes = Text(std::string_view("qga\0", 4));
    AppendLe32(bytes, static_cast<std::uint32_t>(width));
    AppendLe32(bytes, static_cast<std::uint32_t>(height));
    AppendLe32(bytes, packed ? 1 : 0);
    AppendLe32(bytes, static_cast<std::uint32_t>(pixels.size()));
    AppendLe32(bytes, static_cast<std::uint32_t>(payload.size()));
    return Concat(bytes, payload);
}

void QgaSeeds()
{
    Put("qga", "raw", QgaImage(2, 1, false));
    Put("qga", "packed", QgaImage(8, 4, true));
}

// A BMP with a 40-byte header: bits per pixel, a palette of paletteSize entries, rows of
// pixel bytes padded to four bytes (height below 0: rows top-down).
Bytes BmpImage(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t paletteSize)
{
    const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
    // Rows round up to whole 32-bit words. Width 3 at 24 bits is 72 bits, (72 + 31) / 32 * 4 = 12
    // bytes; width 9 at 1 bit gives 4 bytes.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4;
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry.
    const std::uint32_t offset = 54 + paletteSize * 4;
    Bytes bytes = Text("BM");
    AppendLe32(bytes, offset + stride * rows);
    AppendLe32(bytes, 0);
    AppendLe32(bytes, offset);
    AppendLe32(bytes, 40);
    AppendLe32(bytes, static_cast<std::uint32_t>(width));
    AppendLe32(bytes, static_cast<std::uint32_t>(height));
    // One plane, written as 16 bits.
    bytes.push_back(1), bytes.push_back(0);
    bytes.push_back(static_cast<std::uint8_t>(bits)), bytes.push_back(0);
    AppendLe32(bytes, 0);             // no compression
    AppendLe32(bytes, stride * rows);
    AppendLe32(bytes, 2835);
    AppendLe32(bytes, 2835);
    AppendLe32(bytes, paletteSize);
    AppendLe32(bytes, 0);
    for (std::uint32_t i = 0; i < paletteSize; ++i)
        AppendLe32(bytes, i * 0x00010203u);
    for (std::uint32_t i = 0; i < stride * rows; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 37));
    return bytes;
}

void BmpSeeds()
{
    Put("bmp", "24-bit", BmpImage(3, 2, 24, 0));
    Put("bmp", "24-bit-top-down", BmpImage(2, -2, 24, 0));
    Put("bmp", "8-bit", BmpImage(5, 2, 8, 16));
    Put("bmp", "4-bit", BmpImage(3, 3, 4, 16));
    Put("bmp", "1-bit", BmpImage(9, 2, 1, 2));
    Put("bmp", "32-bit", BmpImage(2, 2, 32, 0));
    // Run-length 8 bits: the 2 x 2 picture's rows as runs, then the end of the picture.
    Bytes rle = BmpImage(2, 2, 8, 2);
    rle.resize(54 + 8);
    // Byte 30 is the low byte of the compression field: 14 file-header bytes plus 16 bytes into
    // the info header.
    rle[30] = 1;  // compression: RLE8
    const Bytes runs{2, 1, 0, 0, 2, 0, 0, 1};
    rle = Concat(rle, runs);
    Put("bmp", "8-bit-run-length", rle);
    // A GIF of 2 x 2 (one clear and one end code), for the system decoders.
    Put("bmp", "gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0, 0x10, 0x20, 0x30, 0, 0, 0,
                             ',', 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 1, 0x2C, 0, ';'});
}

void RunnerSeeds()
{
    // Defines variables and an array, loops on a label with a condition, waits, jumps
    // conditionally and calls commands after @CED.
    Put("runner", "commands", Text(
        "@CDF #a,$s,#l[3]\r\n@CSA #l,3,1,2\r\n@CSS #a,#l[2]*2\r\n:L\r\n@CSS #a,#a-1\r\n"
        "@CIF #a>0,\":L\"\r\n@CWT 60\r\nHello#\r\n@BSW\r\n@CJC 1,\":A\",\":B\"\r\n:A\r\n@CED\r\n:B\r\n"
        "@SMY 100\r\n@CCT 80\r\n@FRD #a,6\r\n@CED\r\n"));
    // :S calls itself through @SBC with #n - 1 until the condition no longer jumps to :D.
    Put("runner", "sub-routines", Text(
        "@CDF #r,$t\r\n@SBC \"run.qsn\",\":S\",4,\"x\"\r\n@SBG #r,$t\r\n@CWT 40\r\n@CED\r\n"
        ":S\r\n@CDF #n,$m\r\n@SBA #n,$m\r\n@CIF #n>0,\":D\"\r\n@SBR 0,\"end\"\r\n:D\r\n"
        "@SBC \"run.qsn\",\":S\",#n-1,$m\r\n@SBG #n\r\n@SBR #n+1,$m\r\n"));
    // Calls and jumps back to the start with no @CWT anywhere in the text.
    Put("runner", "loops-without-waiting", Text(":R\r\n@SBC \"run.qsn\",\":R\"\r\n@CJP \"run.qsn\"\r\n"));
    Put("runner", "layers-and-sound", Text(
        "@LLD 1,\"a.bmp\"\r\n@LUD 3,10\r\n@LDG \"d.qdg\",1,2,\"m\"\r\n@ANC 1,2,3\r\n@SML \"m.ogg\"\r\n"
        "@SMP\r\n@SVL \"v.ogg\"\r\n@SEP 2\r\n@MNF 13\r\n@CIP 101,\"s\"\r\n@CED\r\n"));
}

void ProjectSeeds()
{
    // Values are quoted strings and numbers, some lists with spaces after commas; $GCP holds
    // non-ASCII text.
    Put("project", "full", Text(
        "$GSS = \"Game\\Start.qsn\"\r\n$GOU = \"https://example.org/\"\r\n$GCS = \"Game\\Arrow.cur\"\r\n"
        "$GCP = \"表示\"\r\n#GFS = 1\r\n#GFF = 1\r\n#GFC = 0\r\n#GTA = 2\r\n$GAB = \"A\", \"B\"\r\n"
        "$GFT = \"a.qft\"\r\n$GIV = \"v1\"\r\n#GWS = 800, 600\r\n#GSC = 3\r\n$GCK = \"key\"\r\n"
        "$GUR = \"r0.bmp\", \"r1.bmp\"\r\n#GUD = 200,1,5, 299,0,0\r\n"));
    // #GWS has a single value where the full seed has two.
    Put("project", "short-size", Text("#GWS = 640\r\n#GSC = 2\r\n"));
}

void SystemFileSeeds()
{
    // The project text declares variables that the "VGM" group below restores: a count of 2, then
    // each variable's key followed by its number vector and its string vector.
    const std::string project = "@CDG #ply,$nam[2]\r\n@CDW #wld\r\n@CDF #loc\r\n@CFM #ply+1\r\n";
    const Bytes game = DumpOf([](QSerialize& s) {
        s.Start("VGM", 0);
        std::uint32_t count = 2;
        s.Set(count, "");
        std::uint32_t key = QSerialize::TagWord("#ply");
        s.SetVarName(key);
        std::vector<std::int64_t> numbers{5 * kFixedOne};
        std::vector<std::string> none;
        s.Set(&numbers, "");
        s.Set(&none, "");
        key = QSerialize::TagWord("$nam");
        s.SetVarName(key);
        std::vector<std::int64_t> noNumbers;
        std::vector<std::string> strings{"表示", "b"};
        s.Set(&noNumbers, "");
        s.Set(&strings, "");
        s.End();
    });
    // The project text's length as two bytes, low byte first. The sysfile harness reads this word
    // and splits the project text from the system file that follows.
    Bytes head{static_cast<std::uint8_t>(project.size()), static_cast<std::uint8_t>(project.size() >> 8)};
    Put("sysfile", "declarations-and-game-scope", Concat(Concat(head, Text(project)), game));
    // Nothing follows the project text, so the harness writes an empty Game.SGV.
    Put("sysfile", "no-system-file", Concat(head, Text(project)));
}

void MenuSeeds()
{
    Put("menu", "normal", Text(
        "$MNS = \"ﾌｧｲﾙ(&F)\", \".ﾛｰﾄﾞ(&L)\", \".\", \".終了(&Q)\", \"画面(&V)\", \".ｳｨﾝﾄﾞｳ(&W)\", "
        "\"Go && Run\"\r\n#MNF = 0, 11, 0, 15, 0, 22, 7\r\n$MND = \"held\"\r\n"));
    // Starts with an item line, ".orphan", before any title.
    Put("menu", "items-first", Text("$MNS = \".orphan\", \"T\"\r\n#MNF = 3, 2147433647\r\n"));
}

void ReadLineFlagSeeds()
{
    // Group "IPL": a count of 2, then for each name its text and a QBoolArray with bits 3 and 40
    // set.
    Put("passed", "two-files", DumpOf([](QSerialize& s) {
        s.Start("IPL", 0);
        std::uint32_t count = 2;
        s.Set(count, "");
        for (const char* name : {"game\\start.qsn", ":default.qsn"}) {
            std::string text = name;
            QBoolArray flags;
            flags.Set(3, true);
            flags.Set(40, true);
            s.Set(text, "");
            s.Set(&flags, "");
        }
        s.End();
    }));
}

void CursorSeeds()
{
    // 2 x 2 at 32 bits with its mask, hotspot (1, 0).
    Bytes cursor{0, 0, 2, 0, 1, 0, 2, 2, 0, 0, 1, 0, 0, 0, 0x40, 0, 0, 0, 0x16, 0, 0, 0};
    const Bytes header{0x28, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0x20, 0};
    cursor.insert(cursor.end(), header.begin(), header.end());
    cursor.resize(cursor.size() + 24 + 16, 0);
    for (int i = 0; i < 4; ++i) {
        cursor.push_back(0xFF), cursor.push_back(0xFF), cursor.push_back(0), cursor.push_back(0);
    }
    cursor.resize(cursor.size() + 8, 0);
    Put("cursor", "arrow.cur", cursor);
    // An animated cursor whose first frame is the one above.
    Bytes frames = Text("fram");
    Bytes icon = Text("icon");
    AppendLe32(icon, static_cast<std::uint32_t>(cursor.size()));
    icon = Concat(icon, cursor);
    frames = Concat(frames, icon);
    Bytes list = Text("LIST");
    AppendLe32(list, static_cast<std::uint32_t>(frames.size()));
    list = Concat(list, frames);
    Bytes anih = Text("anih");
    AppendLe32(anih, 36);
    anih.resize(anih.size() + 36, 0);
    Bytes body = Concat(Concat(Text("ACON"), anih), list);
    Bytes riff = Text("RIFF");
    AppendLe32(riff, static_cast<std::uint32_t>(body.size()));
    Put("cursor", "spin.ani", Concat(riff, body));
}

void IniSeeds()
{
    // Includes an empty value and a non-ASCII value.
    Put("ini", "settings", Text("Volume=80\r\nName=表示\r\nRate=1.25\r\nEmpty=\r\n"));
    // Covers a line without '=', an empty key, a value that starts with '=' and a key given twice.
    Put("ini", "lf-and-oddities", Text("a=1\nnot a key line\n=no key\nb==2\na=again\n"));
}

}  // namespace

int main(int argc, char** argv)
{
    // Anything but exactly one argument ends with status 2 before any file is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_Corpus = argv[1];
    // The writers run in a fixed order. Any failure inside them ends the program with status 1, so
    // reaching the summary line means every seed was written.
    LzssSeeds();
    PackSeeds();
    DataFileSeeds();
    SerializeSeeds();
    ScriptSeeds();
    CompileSeeds();
    DataArraySeeds();
    QgaSeeds();
    BmpSeeds();
    IniSeeds();
    RunnerSeeds();
    ProjectSeeds();
    SystemFileSeeds();
    MenuSeeds();
    ReadLineFlagSeeds();
    CursorSeeds();
    std::printf("%d seeds written to %s\n", g_Written, g_Corpus.c_str());
    return 0;
}
