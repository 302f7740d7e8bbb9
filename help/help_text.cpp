// The help page, as code page 852 bytes, one byte a character (the UTF-8 reading beside each).
#include "help/help_screen.h"

namespace help {

const std::array<std::string_view, help_line_count> help_lines = {
    // Program TRELUNAX Verze 1.00
    "Program TRELUNAX Verze 1.00",
    // Princip:
    "Princip:",
    // Program hledá náhodně pozice na obrazovce,
    "Program hled\240 n\240hodn\330 pozice na obrazovce,",
    // spočte maximum z ascii kódů čtyř okolních znaků
    "spo\237te maximum z ascii k\242d\205 \237ty\375 okoln\241ch znak\205",
    // a doprostřed umístí znak s kódem o jedničku větším.
    "a doprost\375ed um\241st\241 znak s k\242dem o jedni\237ku v\330t\347\241m.",
    // Je-li maximum 255, umístí doprostřed znak s kódem 32 (mezera)
    "Je-li maximum 255, um\241st\241 doprost\375ed znak s k\242dem 32 (mezera)",
    // a celý cyklus se opakuje.
    "a cel\354 cyklus se opakuje.",
    // Ovládání:
    "Ovl\240d\240n\241:",
    // - = zpomalení
    "- = zpomalen\241",
    // + = zrychlení
    "+ = zrychlen\241",
    // Esc, F1 = ukončení programu a vyvolání nápovědy
    "Esc, F1 = ukon\237en\241 programu a vyvol\240n\241 n\240pov\330dy",
    // Enter = vstup do režimu psaní po obrazovce
    "Enter = vstup do re\247imu psan\241 po obrazovce",
    //   Ovládání v režimu psaní po obrazovce:
    "  Ovl\240d\240n\241 v re\247imu psan\241 po obrazovce:",
    //   šipky = pohyb nahoru, dolů, doprava, doleva
    "  \347ipky = pohyb nahoru, dol\205, doprava, doleva",
    //   Home, End, PgUp, PgDn = skok do čtyř krajů obrazovky
    "  Home, End, PgUp, PgDn = skok do \237ty\375 kraj\205 obrazovky",
    //   Enter, Esc = ukončení režimu psaní po obrazovce
    "  Enter, Esc = ukon\237en\241 re\247imu psan\241 po obrazovce",
    //   F1 = opakování naposledy zapsaného znaku, což je výhodné
    "  F1 = opakov\240n\241 naposledy zapsan\202ho znaku, co\247 je v\354hodn\202",
    //        u speciálních znaků vyvolávaných přes ALT+<ascii kód>
    "       u speci\240ln\241ch znak\205 vyvol\240van\354ch p\375es ALT+<ascii k\242d>",
    //   Insert = zapamatování aktuální pozice1 na obrazovce
    "  Insert = zapamatov\240n\241 aktu\240ln\241 pozice1 na obrazovce",
    //   Delete = vyplnění obdélníku od pozice1 do aktuální pozice
    "  Delete = vypln\330n\241 obd\202ln\241ku od pozice1 do aktu\240ln\241 pozice",
    //            naposledy zapsaným znakem.
    "           naposledy zapsan\354m znakem.",
    //   Psát po obrazovce je možno téměř všemi ostatními klávesami.
    "  Ps\240t po obrazovce je mo\247no t\202m\330\375 v\347emi ostatn\241mi kl\240vesami.",
    // Pozor: Program vyžaduje existenci souboru KAMENIC8.FON v podadresáři FONTY.
    "Pozor: Program vy\247aduje existenci souboru KAMENIC8.FON v podadres\240\375i FONTY.",
};

// Stiskněte cokoliv.
const std::string_view help_prompt = "Stiskn\330te cokoliv.";

}  // namespace help
