/*
 * Opens the default audio output once, for 16-bit mono at tone::SampleRate. When that is
 * impossible, it leaves m_sink empty and keeps a German reason instead. play starts the sink's
 * push device on demand and writes only as many samples as the sink can take now; stop drops the
 * device so that the next play starts it again.
 */
#include "app/watch/tone_output.h"

#include "app/watch/tone.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

ToneOutput::ToneOutput(QObject* parent) : QObject(parent)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        m_reason = tr("Kein Tonausgang: das System bietet keine Audioausgabe an.");
        return;
    }
    QAudioFormat format;
    format.setSampleRate(tone::SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        m_reason = tr("Kein Tonausgang: „%1“ nimmt keinen 16-Bit-Mono-Ton mit %2 Hz an.")
                       .arg(device.description())
                       .arg(tone::SampleRate);
        return;
    }
    m_sink = std::make_unique<QAudioSink>(device, format);
    // Short enough that a tone follows its comparison closely.
    m_sink->setBufferSize(tone::SampleRate / 10 * 2);
}

ToneOutput::~ToneOutput()
{
    stop();
}

void ToneOutput::play(double frequency, int milliseconds, double volume)
{
    if (!m_sink)
        return;
    // After stop() cleared m_device, or when the sink reports StoppedState, start() hands out a
    // fresh device to write to.
    if (m_device == nullptr || m_sink->state() == QAudio::StoppedState)
        m_device = m_sink->start();
    if (m_device == nullptr)
        return;
    const std::vector<std::int16_t> samples = tone::samples(frequency, milliseconds, volume);
    // What does not fit now is dropped: the next comparison brings its own tone.
    const qint64 bytes =
        std::min<qint64>(m_sink->bytesFree(), qint64(samples.size() * sizeof(std::int16_t)));
    // Masking off the lowest bit keeps each write to whole 16-bit samples when bytesFree is odd.
    if (bytes > 0)
        m_device->write(reinterpret_cast<const char*>(samples.data()), bytes & ~qint64(1));
}

void ToneOutput::stop()
{
    if (m_sink)
        m_sink->stop();
    // With m_device null, the next play call starts the sink again.
    m_device = nullptr;
}
