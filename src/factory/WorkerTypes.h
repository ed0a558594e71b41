#pragma once

namespace pel {

enum class EnumWorkerType : int {
    Blank = 0,
    Worker_Standart = 1,  // bought with gold
    Wroker_Extra1 = 2,    // bought with gems
    Worker3 = 3,
    Worker4 = 4,
    Worker5 = 5,
    Wroker6 = 6,
};

// The worker's state machine; the Turkish names say what the worker is doing.
enum class EnumWorkerStatusType : int {
    Blank = 0,
    BostaBeklemede = 1,                               // idle, to be sent to a machine's output
    BostaYuruyor = 2,                                 // walking empty-handed to a machine's output
    MakinayaBaglanmisDurumda = 3,                     // connected to an output, being loaded
    TasimaAsamasinda = 4,                             // carrying a piece to its frame slot
    BosaltimaAsamasinde = 5,                          // dropping a piece into its slot
    OyunBitti_MutluOlsunlar = 6,                      // puzzle finished: celebrating
    OyunBitti_MutlulugaDogruYurusunler = 7,           // puzzle finished: walking to an exit
    BostaBeklemede_NereyeGitsin = 8,                  // Double: idle, deciding where to go
    BostaBeklemede_piciesAlmayaGitsin = 9,            // Double: idle, to fetch a piece
    GroundAlanindanPiciesAlmayaGidiyor = 10,          // Double: walking to a piece on the frame area
    GroundAlanindanPiciesAliyor = 11,                 // Double: picking the piece up
    GroundAlanindanPiciesAldiBosaltmayaGidiyor = 12,  // Double: carrying pieces to a machine's input
    GroundAlanindakiPiciesiMakineyeBosaltiyor = 13,   // Double: unloading into a machine's input
};

}  // namespace pel
