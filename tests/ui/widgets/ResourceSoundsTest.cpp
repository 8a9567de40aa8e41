/*
 * Builds WAV files byte by byte to check wavClipMilliseconds, which finds the format and data
 * chunks and returns the clip length in milliseconds, or nothing for input it refuses. fmtBody,
 * chunk and wav nest to form a RIFF file. The program's bundled clips are also checked for format
 * and length. The ResourceSounds tests time play() with an audio output assumed, to check that
 * UntilEnd waits about as long as a clip lasts and that No returns at once.
 */
#include "ui/widgets/ResourceSounds.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace talvane;

namespace {

// A four-byte little-endian value, the way RIFF stores sizes and rates.
QByteArray little32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// An id, the body size, the body, and one pad byte when the size is odd. The size field keeps the
// unpadded count, so a 7-byte LIST body takes 4 + 4 + 7 + 1 = 16 bytes.
QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray bytes = QByteArray(id, 4) + little32(quint32(body.size())) + body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

// A 16-byte PCM format body. Byte rate and block align are derived from the arguments: 2 channels
// at 22050 Hz and 16 bits give 88200 bytes a second and 4 bytes a block.
QByteArray fmtBody(quint16 channels, quint32 rate, quint16 bits)
{
    QByteArray body(16, '\0');
    qToLittleEndian<quint16>(1, body.data()); // PCM
    qToLittleEndian<quint16>(channels, body.data() + 2);
    qToLittleEndian<quint32>(rate, body.data() + 4);
    qToLittleEndian<quint32>(rate * channels * bits / 8, body.data() + 8);
    qToLittleEndian<quint16>(quint16(channels * bits / 8), body.data() + 12);
    qToLittleEndian<quint16>(bits, body.data() + 14);
    return body;
}

// The RIFF size counts "WAVE" plus every chunk, hence the 4 +.
QByteArray wav(const QByteArray &chunks)
{
    return "RIFF" + little32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(WavClipMilliseconds, IsDataSizeOverByteRate)
{
    // 11025 data bytes at 11025 bytes a second make 1000 ms; below, 44100 bytes at 88200 bytes a
    // second make 500 ms.
    EXPECT_EQ(wavClipMilliseconds(
                  wav(chunk("fmt ", fmtBody(1, 11025, 8)) + chunk("data", QByteArray(11025, 0x7f)))),
              1000);
    // 16-bit stereo: four bytes a sample.
    EXPECT_EQ(
        wavClipMilliseconds(wav(chunk("fmt ", fmtBody(2, 22050, 16)) + chunk("data", QByteArray(44100, 0)))),
        500);
}

TEST(WavClipMilliseconds, SkipsOtherChunksIncludingOddSizedOnes)
{
    // The odd-sized LIST chunk before the format, and the fact chunk after it, must be stepped
    // over, pad byte included. 5513 bytes at 11025 bytes a second come out as 500 ms.
    const QByteArray clip = wav(chunk("LIST", QByteArray(7, 'x')) + chunk("fmt ", fmtBody(1, 11025, 8)) +
                                chunk("fact", QByteArray(4, 0)) + chunk("data", QByteArray(5513, 0x7f)));
    EXPECT_EQ(wavClipMilliseconds(clip), 500);
}

TEST(WavClipMilliseconds, TruncatedDataCountsWhatIsThere)
{
    QByteArray clip = wav(chunk("fmt ", fmtBody(1, 11025, 8)) + chunk("data", QByteArray(11025, 0x7f)));
    // 11025 / 2 is 5512, so 5513 data bytes remain while the header still says 11025. The length
    // follows the bytes that are present: 500 ms.
    clip.chop(11025 / 2);
    EXPECT_EQ(wavClipMilliseconds(clip), 500);
}

TEST(WavClipMilliseconds, RefusesWhatIsNotAClip)
{
    EXPECT_FALSE(wavClipMilliseconds(QByteArray()));
    // A bare header with no chunks, then a format body of 8 bytes, too short to hold the rate, and
    // a RIFX header are all refused, along with the commented cases.
    EXPECT_FALSE(wavClipMilliseconds("RIFF\0\0\0\0WAVE"));
    EXPECT_FALSE(wavClipMilliseconds(wav(chunk("data", QByteArray(100, 0)))));   // no format
    EXPECT_FALSE(wavClipMilliseconds(wav(chunk("fmt ", fmtBody(1, 11025, 8))))); // no data
    EXPECT_FALSE(wavClipMilliseconds(wav(chunk("fmt ", fmtBody(1, 0, 8)) + chunk("data", "ab")))); // rate 0
    EXPECT_FALSE(wavClipMilliseconds(wav(chunk("fmt ", QByteArray(8, 0)) + chunk("data", "ab"))));
    EXPECT_FALSE(wavClipMilliseconds("RIFX" + QByteArray(40, 0)));
}

class ProgramClipTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(ProgramClipTest, IsAShortMonoPcmClipAt11025Hz)
{
    QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(GetParam())));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing from the resources";
    const QByteArray clip = file.readAll();

    // Offset 8 skips the "fmt " id and its size field to reach the format body.
    const qsizetype fmt = clip.indexOf("fmt ");
    ASSERT_GT(fmt, 0);
    const char *format = clip.constData() + fmt + 8;
    EXPECT_EQ(qFromLittleEndian<quint16>(format), 1);          // PCM
    EXPECT_EQ(qFromLittleEndian<quint16>(format + 2), 1);      // mono
    EXPECT_EQ(qFromLittleEndian<quint32>(format + 4), 11025u); // sample rate
    EXPECT_EQ(qFromLittleEndian<quint16>(format + 14), 8);     // bits per sample

    const std::optional<int> length = wavClipMilliseconds(clip);
    ASSERT_TRUE(length);
    EXPECT_GT(*length, 200);
    EXPECT_LE(*length, 2000);
}

// Each resource :/sounds/NAME.wav named here must exist in the resources.
INSTANTIATE_TEST_SUITE_P(Sounds, ProgramClipTest, ::testing::Values("BONJOUR", "DEBITEUR", "AUREVOIR"),
                         [](const auto &row) { return std::string(row.param); });

// Gives 0 when the resource is missing or its length cannot be read, and the caller's ASSERT_GT
// then fails.
int clipMilliseconds(const char *name)
{
    QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? wavClipMilliseconds(file.readAll()).value_or(0) : 0;
}

// The waits run as if the machine had an audio output: without one, QSoundEffect never says that a clip
// has ended, which is the case the clip's length must bound.
TEST(ResourceSounds, TheGoodbyeIsWaitedForAsLongAsItLastsAndNoLonger)
{
    const int length = clipMilliseconds("AUREVOIR");
    ASSERT_GT(length, 200);
    // Assume makes play() behave as if an output existed, even on a machine without one.
    ResourceSounds sounds(ResourceSounds::AudioOutput::Assume);
    ASSERT_TRUE(sounds.hasAudioOutput());

    QElapsedTimer timer;
    timer.start();
    sounds.play(QStringLiteral("AUREVOIR"), Sounds::Wait::UntilEnd);
    const qint64 waited = timer.elapsed();
    // Cut short, the goodbye would not be heard before the program ends; unbounded, the program would
    // never end.
    EXPECT_GE(waited, length - 50);
    // At most 500 ms over the length; the 50 ms allowed below it covers the timer's granularity.
    EXPECT_LT(waited, length + 500);
}

TEST(ResourceSounds, TheGreetingDoesNotHoldTheProgram)
{
    ResourceSounds sounds(ResourceSounds::AudioOutput::Assume);
    QElapsedTimer timer;
    timer.start();
    // With Wait::No each call returns at once, so two clips together take under 100 ms.
    sounds.play(QStringLiteral("BONJOUR"), Sounds::Wait::No);
    sounds.play(QStringLiteral("DEBITEUR"), Sounds::Wait::No);
    EXPECT_LT(timer.elapsed(), 100);
}

TEST(ResourceSounds, UnknownClipIsSkippedSilently)
{
    ResourceSounds sounds(ResourceSounds::AudioOutput::Assume);
    QElapsedTimer timer;
    timer.start();
    // A name with no clip returns at once under both waits, without any error.
    sounds.play(QStringLiteral("INCONNU"), Sounds::Wait::UntilEnd);
    sounds.play(QStringLiteral("INCONNU"), Sounds::Wait::No);
    EXPECT_LT(timer.elapsed(), 100);
}

} // namespace
