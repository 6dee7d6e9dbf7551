// SPDX-License-Identifier: GPL-2.0-or-later
#include "Audio/AudioLoader.h"

#include "Base/Endian.h"
#include "Base/Finally.h"
#include "Data/GameDataFS.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace AudioLoader {
    namespace {
        // Why a file was rejected
        class LoadError {
        public:
            // The text is shown after the file's path and a colon, so reasons are written as
            // fragments without a capital or a full stop.
            explicit LoadError(std::string reason) noexcept : mReason(std::move(reason)) {}
            const std::string& reason() const noexcept {
                return mReason;
            }

        private:
            std::string mReason;
        };

        // A chunk id for messages: unprintable bytes as '?'
        std::string idText(const IffId id) {
            std::string text = "'";

            // The id comes straight from the file and may hold any byte. Where char is signed,
            // bytes from 0x80 up are negative and fail the first comparison, so they become '?'
            // too.
            for (const char c : id.idChars) {
                text += ((c >= 0x20) && (c < 0x7F)) ? c : '?';
            }

            return text + "'";
        }

        // The chunks that fill a stream, each followed by a pad byte when it ends at an odd offset; a final
        // odd chunk may lack its pad byte
        std::vector<IffChunk> readIffChunks(ByteInputStream& stream) {
            std::vector<IffChunk> chunks;

            while (stream.hasBytesLeft()) {
                if (!stream.hasBytesLeft(sizeof(IffChunkHeader)))
                    throw LoadError("the file ends inside a chunk header");

                IffChunkHeader header = stream.read<IffChunkHeader>();
                header.convertBigToHostEndian();

                // Checked before the chunk is recorded, so that each chunk in the list lies wholly
                // inside the stream.
                if (!stream.hasBytesLeft(header.dataSize)) {
                    throw LoadError(
                        "chunk " + idText(header.id) + " claims " + std::to_string(header.dataSize) +
                        " bytes but only " + std::to_string(stream.getNumBytesLeft()) + " remain");
                }

                // The chunk points into the stream's own memory and copies nothing, so the list is
                // usable only as long as the file buffer lives.
                chunks.push_back(IffChunk{ header.id, header.dataSize, stream.getCurData() });
                stream.consume(header.dataSize);

                // A chunk with an 8-byte header at offset 0 and 5 data bytes ends at 13, so one
                // byte is skipped and the next header is read at 14. The second test lets a file
                // end without the pad byte.
                if ((stream.tell() & 1) && stream.hasBytesLeft()) {
                    stream.consume(1);
                }
            }

            return chunks;
        }

        // With duplicate ids the first chunk wins. The result points into the vector, which must
        // outlive it.
        const IffChunk* findIffChunkWithId(const std::vector<IffChunk>& chunks, const IffId id) noexcept {
            for (const IffChunk& chunk : chunks) {
                if (chunk.id == id)
                    return &chunk;
            }

            return nullptr;
        }

        // The first "FORM" chunk of type "AIFF" or "AIFC"
        const IffChunk* findAiffFormChunk(const std::vector<IffChunk>& chunks) noexcept {
            for (const IffChunk& chunk : chunks) {
                // A chunk of fewer than 4 bytes has no room for the form type copied below;
                // decode() also relies on this when it subtracts 4 from the size.
                if ((chunk.id != ID_FORM) || (chunk.dataSize < 4))
                    continue;

                IffId formType;
                // Copied because chunk data may start at an address that is not aligned for a
                // direct read.
                std::memcpy(&formType, chunk.pData, sizeof(formType));

                if ((formType == ID_AIFF) || (formType == ID_AIFC))
                    return &chunk;
            }

            return nullptr;
        }

        void readRawSoundData(const AudioData& format, ByteInputStream& soundData, AudioData& audioData) {
            const uint64_t numBytes = format.getSampleBytesNeeded();

            // Compared in 64 bits, before any allocation, so a huge frame count in a small file is
            // refused here. What passes fits in the stream, whose size is 32-bit, so the casts
            // below lose nothing.
            if (numBytes > soundData.getNumBytesLeft()) {
                throw LoadError(
                    "the sound data holds " + std::to_string(soundData.getNumBytesLeft()) + " bytes where " +
                    std::to_string(format.numSamples) + " frames need " + std::to_string(numBytes));
            }

            audioData.allocBuffer((uint32_t) numBytes);
            soundData.readBytes(audioData.pBuffer, (uint32_t) numBytes);

            // The file stores 16-bit samples high byte first, and they are converted in place to
            // host order: bytes 12 34 become the value 0x1234. Samples of 8 bits have no byte
            // order.
            if (format.bitDepth == 16) {
                for (uint32_t offset = 0; offset < numBytes; offset += 2) {
                    const uint16_t sample = Endian::loadBig16(audioData.pBuffer + offset);
                    std::memcpy(audioData.pBuffer + offset, &sample, 2);
                }
            }
        }

        // One byte per 16-bit output sample. Each byte x (signed) gives 2 * x * |x|, plus the channel's previous
        // output when x is odd; the sum wraps to 16 bits and becomes the channel's previous output.
        void readSdx2CompressedSoundData(const AudioData& format, ByteInputStream& soundData, AudioData& audioData) {
            if (format.bitDepth != 16)
                throw LoadError(
                    "SDX2 compression needs 16 bits per sample, the file says " + std::to_string(format.bitDepth));

            // Widened before the multiplication: a 32-bit frame count times two channels can
            // exceed 32 bits.
            const uint64_t numOutputSamples = (uint64_t) format.numSamples * format.numChannels;
            const uint64_t numOutputBytes = numOutputSamples * 2;

            // One input byte makes one output sample, so the sample count is also the number of
            // input bytes needed.
            if (numOutputSamples > soundData.getNumBytesLeft()) {
                throw LoadError(
                    "the SDX2 sound data holds " + std::to_string(soundData.getNumBytesLeft()) + " bytes where " +
                    std::to_string(format.numSamples) + " frames need " + std::to_string(numOutputSamples));
            }

            // The output is twice as large as the input, so fitting in the file does not make it
            // fit the 32-bit buffer size.
            if (numOutputBytes > UINT32_MAX)
                throw LoadError("the decoded sound would need more than 4 GiB");

            audioData.allocBuffer((uint32_t) numOutputBytes);
            // The loop reads through this pointer without the stream's own checks; the length test
            // above is what keeps it in bounds.
            const std::byte* const pInput = soundData.getCurData();
            // One running value per channel, both starting at 0; mono uses only the first.
            int16_t previous[2] = { 0, 0 };

            for (uint64_t i = 0; i < numOutputSamples; ++i) {
                // Channels are interleaved: in stereo, bytes 0, 2, 4 belong to channel 0 and bytes
                // 1, 3, 5 to channel 1.
                const uint32_t channel = (uint32_t) (i % format.numChannels);
                const int32_t x = (int8_t) pInput[i];
                // Mono bytes 10, -3, 4 give 200, then -18 + 200 = 182, then 32. The even 4 ignores
                // the previous output, so it starts afresh. The product uses |x| to keep the sign
                // that squaring would lose.
                const int32_t sum = 2 * x * std::abs(x) + ((x & 1) ? previous[channel] : 0);
                // Two bytes of 127 in a row give 32258 and then 64516, which wraps to -1020.
                const int16_t sample = (int16_t) sum;
                previous[channel] = sample;
                std::memcpy(audioData.pBuffer + 2 * i, &sample, 2);
            }
        }

        // Works inward from the file's chunks to the FORM chunk's own chunks, checks the format,
        // then decodes the samples. Any fault is thrown, possibly after audioData has its buffer,
        // so the caller must clear audioData on failure, as loadFromBuffer() does.
        void decode(const std::byte* const pBuffer, const uint32_t bufferSize, AudioData& audioData) {
            if ((!pBuffer) || (bufferSize == 0))
                throw LoadError("the file is empty");

            ByteInputStream fileStream(pBuffer, bufferSize);
            const std::vector<IffChunk> fileChunks = readIffChunks(fileStream);
            const IffChunk* const pForm = findAiffFormChunk(fileChunks);

            if (!pForm)
                throw LoadError("no 'FORM' chunk of type 'AIFF' or 'AIFC'");

            IffId formType;
            std::memcpy(&formType, pForm->pData, sizeof(formType));
            const bool bAifc = (formType == ID_AIFC);

            // Past the 4-byte form type, the rest of the FORM chunk is again a plain run of
            // chunks.
            ByteInputStream formStream(pForm->pData + 4, pForm->dataSize - 4);
            const std::vector<IffChunk> subChunks = readIffChunks(formStream);

            if (subChunks.empty())
                throw LoadError("the 'FORM' chunk holds no chunks");

            // Looked up by id, so the two chunks may come in either order, with others between
            // them.
            const IffChunk* const pComm = findIffChunkWithId(subChunks, ID_COMM);
            const IffChunk* const pSsnd = findIffChunkWithId(subChunks, ID_SSND);

            if (!pComm)
                throw LoadError("no common chunk 'COMM'");

            if (!pSsnd)
                throw LoadError("no sound data chunk 'SSND'");

            // The common chunk
            const uint32_t commSizeNeeded = bAifc ? 22 : 18;

            // The 18 bytes are channels (2), frames (4), bits (2) and the rate (10); AIFC adds a
            // 4-byte compression id. A larger chunk is accepted and its remaining bytes are
            // ignored.
            if (pComm->dataSize < commSizeNeeded) {
                throw LoadError(
                    "the common chunk holds " + std::to_string(pComm->dataSize) + " bytes, fewer than the " +
                    std::to_string(commSizeNeeded) + " it needs");
            }

            ByteInputStream commStream = pComm->toStream();
            AiffCommonChunk comm = commStream.read<AiffCommonChunk>();
            comm.convertBigToHostEndian();
            // The id directly follows the common fields, so it must be read after them from the
            // same stream. Plain AIFF has none and takes the uncompressed path.
            const IffId compression = bAifc ? commStream.read<IffId>() : ID_NONE;

            if ((comm.numChannels != 1) && (comm.numChannels != 2))
                throw LoadError(std::to_string(comm.numChannels) + " channels (1 or 2 are played)");

            if ((comm.bitsPerSample != 8) && (comm.bitsPerSample != 16))
                throw LoadError(std::to_string(comm.bitsPerSample) + " bits per sample (8 or 16 are played)");

            // A looped sound of no frames would wrap its position modulo 0
            if (comm.numSampleFrames == 0)
                throw LoadError("the sound has no sample frames");

            const double rate = readBigEndianExtendedFloat(comm.sampleRate);

            // A rate that the conversion cannot represent arrives as 0.0 and is refused here as
            // well. The lower limit of 1 also keeps the whole-number rate below from becoming 0.
            if ((!std::isfinite(rate)) || (rate < 1.0) || (rate > (double) MAX_SAMPLE_RATE)) {
                char rateText[64];
                // The short %g form keeps even an enormous rate to a few characters, where
                // std::to_string would write out all its digits.
                std::snprintf(rateText, sizeof(rateText), "%g", rate);
                throw LoadError(
                    std::string("the sample rate ") + rateText + " Hz is not a usable rate (1 to " +
                    std::to_string(MAX_SAMPLE_RATE) + " Hz)");
            }

            // Carries only the checked format fields to the decoders and never gets a buffer of
            // its own.
            AudioData format;
            format.numSamples = comm.numSampleFrames;
            // The fraction is cut off: 22254.5 becomes 22254.
            format.sampleRate = (uint32_t) rate;
            format.numChannels = comm.numChannels;
            format.bitDepth = comm.bitsPerSample;

            // The sound data follow the chunk's offset and block size fields
            if (pSsnd->dataSize < 8)
                throw LoadError("the sound data chunk is shorter than its 8-byte header");

            // The size check above keeps this subtraction from wrapping around.
            ByteInputStream soundData(pSsnd->pData + 8, pSsnd->dataSize - 8);

            if (compression == ID_NONE) {
                readRawSoundData(format, soundData, audioData);
            } else if (compression == ID_SDX2) {
                readSdx2CompressedSoundData(format, soundData, audioData);
            } else {
                throw LoadError("compression type " + idText(compression) + " ('NONE' or 'SDX2' are played)");
            }

            // Filled in last, once a decoder has accepted the data and written the samples.
            audioData.numSamples = format.numSamples;
            audioData.sampleRate = format.sampleRate;
            audioData.numChannels = format.numChannels;
            audioData.bitDepth = format.bitDepth;
        }
    }

    // The id is left alone: ids are kept and compared as the bytes stand in the file.
    void IffChunkHeader::convertBigToHostEndian() noexcept {
        dataSize = Endian::bigToHost(dataSize);
    }

    // The sample rate is not swapped here, because readBigEndianExtendedFloat() expects its 10
    // bytes in file order.
    void AiffCommonChunk::convertBigToHostEndian() noexcept {
        numChannels = Endian::bigToHost(numChannels);
        numSampleFrames = Endian::bigToHost(numSampleFrames);
        bitsPerSample = Endian::bigToHost(bitsPerSample);
    }

    // Rebuilds an 80-bit extended number as the bits of a double. For 44100 the bytes start 40 0E
    // AC 44: the exponent is 0x400E = 16398, which is 15 above the bias of 16383, so the double's
    // exponent field becomes 1038, and the fraction comes from the mantissa AC44 followed by
    // zeros.
    double readBigEndianExtendedFloat(const uint8_t (&bytes)[10]) noexcept {
        const uint64_t sign = bytes[0] >> 7;
        // The mask removes the sign, which shares the first two bytes with the 15-bit exponent.
        const int32_t exponent = Endian::loadBig16(bytes) & 0x7FFF;
        const uint64_t mantissa = ((uint64_t) Endian::loadBig32(bytes + 2) << 32) | Endian::loadBig32(bytes + 6);

        // Replaces the extended format's bias of 16383 with the double's bias of 1023.
        const int32_t doubleExponent = exponent - 16383 + 1023;

        // Zero, infinities, NaNs and magnitudes outside the double's normal range all become 0.0,
        // which decode() then rejects as a rate below 1.
        if ((doubleExponent <= 0) || (doubleExponent >= 2047))
            return 0.0;

        // Bit 63 is the explicit integer bit; the 52 bits below it are the double's fraction
        const uint64_t fraction = (mantissa >> 11) & ((1ull << 52) - 1);
        // The integer bit was masked out because a double implies it. The lowest 11 mantissa bits
        // are dropped without rounding.
        const uint64_t bits = (sign << 63) | ((uint64_t) doubleExponent << 52) | fraction;
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    bool loadFromBuffer(
        const std::byte* const pBuffer,
        const uint32_t bufferSize,
        AudioData& audioData,
        std::string* const pErrorOut) noexcept {
        // Whatever sound the caller passed in is gone even if decoding fails.
        audioData.clear();

        try {
            // Two levels are needed: storing a message can itself run out of memory, and an
            // exception thrown inside a handler is not caught by the other handlers of the same
            // try. The outer one stops it from leaving this noexcept function, which would end the
            // program.
            try {
                decode(pBuffer, bufferSize, audioData);
                return true;
            } catch (const LoadError& error) {
                if (pErrorOut) {
                    *pErrorOut = error.reason();
                }
            } catch (const ByteInputStream::StreamException&) {
                if (pErrorOut) {
                    *pErrorOut = "a chunk ends before the fields it must hold";
                }
            } catch (const std::bad_alloc&) {
                if (pErrorOut) {
                    *pErrorOut = "not enough memory for the sound";
                }
            }
        } catch (...) {
            // Building the message itself failed: the result still says what happened
        }

        // Only failures get here, and decode() may have allocated the buffer before it threw.
        audioData.clear();
        return false;
    }

    bool loadFromFile(const char* const filePath, AudioData& audioData, std::string* const pErrorOut) noexcept {
        audioData.clear();

        if (pErrorOut) {
            pErrorOut->clear();
        }

        std::byte* pFileData = nullptr;
        size_t fileSize = 0;
        std::string reason;
        // Captures the pointer by reference, so it frees whatever the read stores there later, on
        // each way out. The decoders copy samples into a buffer of their own, so the loaded sound
        // does not depend on the file data.
        auto freeFileData = finally([&]() noexcept { delete[] pFileData; });

        // A missing file is no error (it is silent); one that is there but cannot be read is
        if ((!GameDataFS::getContentsOfFile(filePath, pFileData, fileSize, 0, std::byte(0), &reason)) && reason.empty())
            return false;

        // With no file data the decoder is skipped, and the reason given by the read is the one
        // reported.
        if (pFileData && loadFromBuffer(pFileData, (uint32_t) fileSize, audioData, &reason))
            return true;

        if (pErrorOut) {
            try {
                *pErrorOut = std::string(filePath) + ": " + reason;
            } catch (...) {
                // If there is no memory for the message it is left empty, which Audio's
                // loadOrReport() treats like a missing file.
                pErrorOut->clear();
            }
        }

        return false;
    }
}
