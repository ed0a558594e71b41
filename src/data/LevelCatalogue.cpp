/*
 * Holds the level list as a single string literal, which the compiler joins from the quoted rows.
 * An entry is known by its position, not its picture: pa_castle stands there with 29 and again
 * with 37 pieces a side, and inserting a row shifts the index of those after it. Fields are
 * positional, so an empty one still needs its ";". The fourth field repeats the product of the two
 * before it (25 x 25 = 625) and has to change with them. A row's last ";" closes field 12 and
 * opens no thirteenth under ZbFunc::stringToArray's rule, which also makes the "*" after the last
 * entry optional.
 */
#include "data/LevelCatalogue.h"

namespace pel {

namespace {

// The first three entries make up the room: they share its wall pictures and each fills its own
// wall panel.
constexpr char kCatalogue[] =
    "cadi;25;25;625;1_9;1_9;Room;0;1;1;cadi,kirmizi_cicek,wed3;0;*"
    "kirmizi_cicek;26;26;676;1_9;1_9;Room;0;1;2;cadi,kirmizi_cicek,wed3;1;*"
    "wed3;27;27;729;1_9;1_9;Room;0;1;1;cadi,kirmizi_cicek,wed3;2;*"
    "pa_space;23;23;529;1_9;1_9;Background;;2;1;;;*"
    "pa_selale2;28;28;784;1_9;1_9;Background;;1;2;;;*"
    "pa_castle;29;29;841;1_9;1_9;Background;;1;1;;;*"
    "pa_canyon;24;24;576;1_9;1_9;Background;;2;1;;;*"
    "trenyolu;32;32;1024;1_9;1_9;Background;;1;2;;;*"
    "oda;33;33;1089;1_9;1_9;Background;;1;1;;;*"
    "boga_kaplan;25;25;625;1_9;1_9;Background;;2;1;;;*"
    "pa_castle;37;37;1369;1_9;1_9;Background;;1;2;;;*"
    "balikci;34;34;1156;1_9;1_9;Background;;1;1;;;*"
    "tiger;40;40;1600;1_9;1_9;Background;;2;1;;;*"
    "pa_selale;38;38;1444;1_9;1_9;Background;;1;2;;;*"
    "kiz;42;42;1764;1_9;1_9;Background;;1;1;;;*"
    "pa_yeni3;27;27;729;1_9;1_9;Background;;2;1;;;*"
    "arkeoloji;44;44;1936;1_9;1_9;Background;;1;2;;;*"
    "pa_yeni4;39;39;1521;1_9;1_9;Background;;1;1;;;*"
    "col_evleri;28;28;784;1_9;1_9;Background;;2;1;;;*"
    "kirmizi_cicek;47;47;2209;1_9;1_9;Background;;1;2;;;*"
    "pa_karela;29;29;841;1_9;1_9;Background;;2;1;;;*"
    "hipopotam;45;45;2025;1_9;1_9;Background;;1;2;;;*"
    "neon_evler;44;44;1936;1_9;1_9;Background;;1;1;;;*"
    "yilbasi;30;30;900;1_9;1_9;Background;;2;1;;;*"
    "pa_spring;34;34;1156;1_9;1_9;Background;;1;2;;;*"
    "christmas4;37;37;1369;1_9;1_9;Background;;1;1;;;*"
    "pa_yeni6;31;31;961;1_9;1_9;Background;;2;1;;;*"
    "pa_yeni1;46;46;2116;1_9;1_9;Background;;1;2;;;*"
    "siyah_kedi;33;33;1089;1_9;1_9;Background;;1;1;;;*"
    "gece2;32;32;1024;1_9;1_9;Background;;2;1;;;*"
    "geyik;33;33;1089;1_9;1_9;Background;;1;2;;;*"
    "pa_yeni6;34;34;1156;1_9;1_9;Background;;1;1;;;*"
    "bulutlar;29;29;841;1_9;1_9;Background;;2;1;;;*"
    "pa_yeni8;30;30;900;1_9;1_9;Background;;1;2;;;*"
    "gece;33;33;1089;1_9;1_9;Background;;1;1;;;*"
    "pa_yeni7;31;31;961;1_9;1_9;Background;;2;1;;;*"
    "fantastik;37;37;1369;1_9;1_9;Background;;1;2;;;*"
    "christmas3;39;39;1521;1_9;1_9;Background;;1;1;;;*"
    "pa_yeni9;32;32;1024;1_9;1_9;Background;;2;1;;;*"
    "cayir;41;41;1681;1_9;1_9;Background;;1;2;;;*"
    "fox;42;42;1764;1_9;1_9;Background;;1;1;;;*"
    "kamp;43;43;1849;1_9;1_9;Background;;2;1;;;*"
    "pa_yeni5;44;44;1936;1_9;1_9;Background;;1;2;;;*"
    "denizalti2;45;45;2025;1_9;1_9;Background;;1;1;;;*"
    "evler3;32;32;1024;1_9;1_9;Background;;2;1;;;*"
    "astronot;42;42;1764;1_9;1_9;Background;;1;2;;;*"
    "kirmizi;43;43;1849;1_9;1_9;Background;;1;1;;;*"
    "dere;44;44;1936;1_9;1_9;Background;;2;1;;;*"
    "ev3;40;40;1600;1_9;1_9;Background;;1;2;;;*";

}  // namespace

// sizeof counts the literal's closing NUL, hence the minus 1. The view points at static storage,
// so it stays valid for the whole run and its holder has nothing to free.
std::string_view LevelCatalogue::text() { return std::string_view(kCatalogue, sizeof(kCatalogue) - 1); }

}  // namespace pel
