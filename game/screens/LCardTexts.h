#pragma once

#include <cstdint>
#include <string>

// The fixed texts that both card screens show.
namespace cardtexts {

inline constexpr const char16_t* kProcessing = u"処理中…";
inline constexpr const char16_t* kYes = u"はい";
inline constexpr const char16_t* kNo = u"いいえ";
inline constexpr const char16_t* kTerms =
    u"　　　　　　　　　　　　　　　携帯電話利用上の注意\n\n電話機のトラブル\n・紛失、故障などのトラブルによるデータ破損については、\v一切の責任を負いかねます。\n・電話機の状態により、カードリーダーが認識しない場合があります。\n\n個人情報\n・プレイデータの管理には、\v電話機に内蔵されたICチップの製造番号のみを利用します。\n\n上記に同意しますか？";

// Six lines of 26 ideographic spaces: the terms question's tall window.
inline std::u16string blank()
{
    std::u16string text;
    for (int32_t line = 0; line < 6; ++line)
        text += std::u16string(26, u'\u3000') + u"\n";
    return text;
}

}
