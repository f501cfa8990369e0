// Inflating embedded pictures: zlib's inflater (native builds) and stb_image's (the web build)
// given the same gzip and zlib streams, whole, cut short, damaged and beyond the size limit,
// must come to the same result.

#include "engine/base/Gunzip.h"
#include "engine/base/stb/StbInflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace engine {
// GoogleTest finds this by the namespace of the enum, so it must stand in engine and not in the
// unnamed namespace below. Failures then show a name for the result.
void PrintTo(GunzipResult r, std::ostream* os) {
    *os << (r == GunzipResult::Done ? "Done" : r == GunzipResult::TooLarge ? "TooLarge" : "Broken");
}
} // namespace engine

namespace {

using Bytes = std::vector<unsigned char>;

// What one run gave: the verdict, the bytes and, for a failure, the reason in words.
struct Inflated {
    GunzipResult result;
    Bytes out;
    std::string why;
};

// Gives both inflaters one shape, packed bytes and a size limit in, an Inflated out, so that the
// tests can loop over them.
struct Inflater {
    const char* name;
    std::function<Inflated(const Bytes&, size_t)> run;
};

// The order matters: the test on damaged streams takes entry 0 as zlib and entry 1 as stb.
const Inflater kInflaters[] = {
    {"zlib",
     [](const Bytes& in, size_t max) {
         Inflated r;
         r.out = {1, 2, 3}; // stale bytes that must go
         r.result = gunzip(in.data(), in.size(), r.out, r.why, max);
         return r;
     }},
    {"stb",
     [](const Bytes& in, size_t max) {
         Inflated r;
         r.out = {1, 2, 3};
         // The limit goes to the constructor here, where zlib's side takes it as the last
         // argument. The stale bytes put in above must go here too.
         r.result = StbInflate(max).gunzip(in.data(), in.size(), r.out, r.why);
         return r;
     }},
};

// windowBits 15 + 16 writes gzip, 15 zlib; a header, when given, fills gzip's optional fields.
Bytes deflated(const Bytes& in, int windowBits, int level = 9, gz_header* header = nullptr) {
    // Zeroed fields make zlib use its own memory functions.
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    if (header) {
        // zlib takes the header only after deflateInit2 and before the first deflate call.
        EXPECT_EQ(deflateSetHeader(&z, header), Z_OK);
    }
    // deflate is called just once, so the buffer must hold the whole stream; the 256 bytes are
    // spare room.
    Bytes out(deflateBound(&z, uLong(in.size())) + 256);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    // Z_STREAM_END tells that everything was written in that one call, so total_out is the full
    // length and the buffer can be cut to it.
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes gzipWithEveryHeaderField(const Bytes& in) {
    // One subfield: a two-letter mark, its length 4 with the low byte first, and four bytes of
    // data, 8 in all.
    static unsigned char extra[] = {'P', 'r', 4, 0, 1, 2, 3, 4};
    static unsigned char name[] = "sparkle.png";
    static unsigned char comment[] = "made for the tiara";
    gz_header h{};
    h.extra = extra;
    h.extra_len = sizeof extra;
    h.name = name;
    h.comment = comment;
    // Asks for a checksum of the header itself, one more field an inflater has to step over.
    h.hcrc = 1;
    return deflated(in, 15 + 16, 9, &h);
}

// Repeatable text that packs well. The 37 letters are walked in steps of 7, with a shift of one
// more every 13 bytes: i = 1 reads index 7, and i = 13 reads (91 + 1) % 37 = 18. The pattern comes
// round again after 481 bytes.
Bytes textLike(size_t n) {
    Bytes b(n);
    const std::string words = "princess tiara sparkle ribbon mirror ";
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(words[(i * 7 + i / 13) % words.size()]);
    return b;
}

// Bytes that hardly pack at all, yet are the same in every run because the seed is fixed. The seed
// must not be 0, since shifts and xors would keep it 0 for good.
Bytes noise(size_t n) {
    Bytes b(n);
    uint32_t x = 2463534242u;
    for (auto& c : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<unsigned char>(x);
    }
    return b;
}

struct Stream {
    std::string name;
    Bytes payload, packed;
    // 0 keeps the stream out of the test on damaged streams.
    size_t headerSize; // bytes before the deflate data
};

std::vector<Stream> streams() {
    std::vector<Stream> out;
    // The sizes reach different paths: 70000 bytes of noise do not fit one stored block, which
    // holds at most 65535, and 100000 bytes of text are longer than deflate's 32 KiB window.
    const std::pair<const char*, Bytes> payloads[] = {
        {"empty", {}},           {"oneByte", {'a'}},           {"text", textLike(100000)},
        {"noise", noise(70000)}, {"zeros", Bytes(1 << 20, 0)},
    };
    for (const auto& [name, payload] : payloads) {
        const std::string n = name;
        // A gzip header without optional fields is 10 bytes and a zlib header 2. Level 0 stores
        // the bytes unpacked, and level 1 packs with the least effort.
        out.push_back({n + "/gzip", payload, deflated(payload, 15 + 16), 10});
        out.push_back({n + "/zlib", payload, deflated(payload, 15), 2});
        out.push_back({n + "/zlibStored", payload, deflated(payload, 15, 0), 2});
        out.push_back({n + "/gzipFast", payload, deflated(payload, 15 + 16, 1), 10});
    }
    const Bytes text = textLike(5000);
    out.push_back({"text/gzipWithEveryHeaderField", text, gzipWithEveryHeaderField(text), 0});
    return out;
}

TEST(Gunzip, BothInflatersReadEveryWholeStream) {
    for (const Stream& s : streams()) {
        for (const Inflater& inflater : kInflaters) {
            SCOPED_TRACE(s.name + " by " + inflater.name);
            Inflated r = inflater.run(s.packed, kGunzipMaxBytes);
            EXPECT_EQ(r.result, GunzipResult::Done) << r.why;
            EXPECT_TRUE(r.out == s.payload);
        }
    }
}

TEST(Gunzip, BothInflatersRefuseAStreamCutShort) {
    for (const Stream& s : streams()) {
        const size_t size = s.packed.size();
        // The last four cuts fall around the trailer, which is 8 bytes in gzip, checksum then
        // length, and 4 in zlib. For gzip, size - 8 drops it whole and size - 4 leaves only the
        // checksum. The shortest stream, the empty payload as zlib, has 8 bytes, so size - 8 does
        // not go below 0.
        for (size_t keep : {size_t(0), size_t(1), size_t(2), size_t(9), size / 3, size / 2,
                            size - 8, size - 5, size - 4, size - 1}) {
            // In a very short stream some of the fixed lengths would cut nothing: 9 is more than
            // the 8 bytes of the empty zlib stream.
            if (keep >= size)
                continue;
            const Bytes cut(s.packed.begin(), s.packed.begin() + keep);
            for (const Inflater& inflater : kInflaters) {
                SCOPED_TRACE(s.name + " cut to " + std::to_string(keep) + " by " + inflater.name);
                Inflated r = inflater.run(cut, kGunzipMaxBytes);
                EXPECT_EQ(r.result, GunzipResult::Broken) << r.why;
                EXPECT_FALSE(r.why.empty());
                // Bytes unpacked before the cut was noticed must not be handed out.
                EXPECT_TRUE(r.out.empty());
            }
        }
    }
}

// A damaged byte anywhere after the fixed header, the checksum and the length included. Some
// damage cannot be seen (a padding bit, another distance back into a run of zeros): then both
// give the same bytes; a damaged stream of noise is always refused.
TEST(Gunzip, BothInflatersAgreeOnADamagedStream) {
    for (const Stream& s : streams()) {
        if (s.headerSize == 0 || s.payload.empty())
            continue;
        const size_t size = s.packed.size();
        // True when the name starts with "noise".
        const bool alwaysVisible = s.name.rfind("noise", 0) == 0;
        std::vector<size_t> positions;
        // About 23 places spread over the stream: 230 bytes give a step of 10. Below 46 bytes the
        // step is 1 and every byte after the header has its turn.
        for (size_t at = s.headerSize; at < size; at += std::max<size_t>(1, size / 23))
            positions.push_back(at);
        // The steps may miss the last byte, which belongs to the trailer. Trying it twice does no
        // harm.
        positions.push_back(size - 1);
        for (size_t at : positions) {
            Bytes damaged = s.packed;
            // Flips two bits, so the byte is sure to change whatever it was.
            damaged[at] ^= 0x24;
            SCOPED_TRACE(s.name + " damaged at " + std::to_string(at));
            Inflated byZlib = kInflaters[0].run(damaged, kGunzipMaxBytes);
            Inflated byStb = kInflaters[1].run(damaged, kGunzipMaxBytes);
            EXPECT_EQ(byStb.result, byZlib.result) << byZlib.why << " / " << byStb.why;
            EXPECT_TRUE(byStb.out == byZlib.out);
            if (byZlib.result == GunzipResult::Done) {
                // Damage that goes unseen must also have done nothing: the bytes are still those
                // that were packed.
                EXPECT_TRUE(byZlib.out == s.payload);
            } else {
                EXPECT_TRUE(byZlib.out.empty() && byStb.out.empty());
            }
            if (alwaysVisible) {
                EXPECT_EQ(byZlib.result, GunzipResult::Broken);
            }
        }
    }
}

// As zlib does, whatever follows a whole stream is left alone.
TEST(Gunzip, BothInflatersStopAtTheEndOfTheStream) {
    const Bytes text = textLike(3000);
    for (int windowBits : {15, 15 + 16}) {
        Bytes packed = deflated(text, windowBits);
        // The four extra bytes come after the trailer and must neither fail the stream nor reach
        // the output.
        packed.insert(packed.end(), {'t', 'a', 'i', 'l'});
        for (const Inflater& inflater : kInflaters) {
            Inflated r = inflater.run(packed, kGunzipMaxBytes);
            EXPECT_EQ(r.result, GunzipResult::Done) << inflater.name << ": " << r.why;
            EXPECT_TRUE(r.out == text);
        }
    }
}

TEST(Gunzip, BothInflatersRefuseWhatIsNoStream) {
    // Two of these come close to a stream. "hello" names the right method in its first byte, but
    // its first two bytes, 0x6865, are not a multiple of 31 as a zlib header must be. The last is
    // a whole empty gzip stream except that its method byte is 9 where deflate is 8.
    const Bytes inputs[] = {{},
                            {'h', 'e', 'l', 'l', 'o'},
                            {0x1f, 0x8b},
                            noise(300),
                            {0x1f, 0x8b, 9, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    for (const Bytes& in : inputs) {
        for (const Inflater& inflater : kInflaters) {
            Inflated r = inflater.run(in, kGunzipMaxBytes);
            EXPECT_EQ(r.result, GunzipResult::Broken) << in.size() << " by " << inflater.name;
            EXPECT_TRUE(r.out.empty());
        }
    }
}

TEST(Gunzip, BothInflatersHoldTheSizeLimit) {
    const Bytes text = textLike(100000);
    // One byte more than the default limit, the smallest payload that must be refused under it.
    const Bytes zeros(kGunzipMaxBytes + 1, 0);
    struct Case {
        const char* name;
        Bytes packed;
        size_t max;
        GunzipResult expected;
    };
    // The limit is the largest size still allowed: 100000 bytes pass with a limit of 100000 and
    // are too large with 99999. A limit of 0 means no bytes at all, not no limit.
    const Case cases[] = {
        {"exactlyAtTheLimit", deflated(text, 15), text.size(), GunzipResult::Done},
        {"oneByteOver", deflated(text, 15 + 16), text.size() - 1, GunzipResult::TooLarge},
        {"smallLimit", deflated(text, 15), 1000, GunzipResult::TooLarge},
        {"nothingAllowed", deflated(text, 15 + 16), 0, GunzipResult::TooLarge},
        // Thirty-odd kilobytes that unpack to one byte more than the default limit.
        {"bombOverTheDefault", deflated(zeros, 15 + 16), kGunzipMaxBytes, GunzipResult::TooLarge},
    };
    for (const Case& c : cases) {
        for (const Inflater& inflater : kInflaters) {
            SCOPED_TRACE(std::string(c.name) + " by " + inflater.name);
            Inflated r = inflater.run(c.packed, c.max);
            EXPECT_EQ(r.result, c.expected) << r.why;
            if (c.expected == GunzipResult::Done) {
                EXPECT_TRUE(r.out == text);
            } else {
                // Too large means no output, not the part that would have fitted.
                EXPECT_TRUE(r.out.empty());
            }
        }
    }
}

} // namespace
