// Text decoding: byte-order marks, whole texts in every encoding (wide ones in pieces
// too), single characters walked to the end of the buffer, and the document loader's
// decoding.
#include <cstdlib>

#include "core/text_file.h"
#include "editor/document_files.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::DetectByteOrderMark(data, size);
    const int encodings[] = {core::kEncodingUtf8,    core::kEncodingAnsi,    core::kEncodingUtf16LE,
                             core::kEncodingUtf16BE, core::kEncodingUtf32LE, core::kEncodingUtf32BE};
    for (int encoding : encodings) {
        const std::string text = core::DecodeText(data, size, encoding);
        core::EncodeText(text, encoding);
        if (!core::IsWideEncoding(encoding)) continue;
        // In three pieces (the first byte says where to cut) the text is the same.
        const std::size_t first = size > 0 ? data[0] % (size + 1) : 0;
        const std::size_t second = first + (size - first) / 2;
        core::WideTextDecoder decoder{.encoding = encoding};
        std::string pieces;
        core::DecodeWidePiece(decoder, data, first, pieces);
        core::DecodeWidePiece(decoder, data + first, second - first, pieces);
        core::DecodeWidePiece(decoder, data + second, size - second, pieces);
        core::FinishWideText(decoder, pieces);
        if (pieces != text) std::abort();
    }
    for (int encoding :
         {core::kEncodingUtf8, core::kEncodingAnsi, core::kEncodingUtf16LE, core::kEncodingUtf32LE}) {
        const std::uint8_t* at = data;
        const std::uint8_t* end = data + size;
        while (at && at < end) {
            const std::uint8_t* next = nullptr;
            core::DecodeCharacter(at, end, encoding, &next);
            if (next && next <= at) std::abort();  // no progress would loop for ever
            at = next;
        }
    }
    editor::DecodeDocumentBytes(data, size);
    return 0;
}
