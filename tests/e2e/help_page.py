"""The help and exit screen as it should read: its lines, top to bottom, and their colours."""
from picture_view import LIGHT_CYAN, LIGHT_GREY, LIGHT_RED

HELP_LINES = [
    (LIGHT_CYAN, "Program TRELUNAX Verze 1.00"),
    (LIGHT_GREY, "Princip:"),
    (LIGHT_GREY, "Program hledá náhodně pozice na obrazovce,"),
    (LIGHT_GREY, "spočte maximum z ascii kódů čtyř okolních znaků"),
    (LIGHT_GREY, "a doprostřed umístí znak s kódem o jedničku větším."),
    (LIGHT_GREY, "Je-li maximum 255, umístí doprostřed znak s kódem 32 (mezera)"),
    (LIGHT_GREY, "a celý cyklus se opakuje."),
    (LIGHT_GREY, "Ovládání:"),
    (LIGHT_GREY, "- = zpomalení"),
    (LIGHT_GREY, "+ = zrychlení"),
    (LIGHT_GREY, "Esc, F1 = ukončení programu a vyvolání nápovědy"),
    (LIGHT_GREY, "Enter = vstup do režimu psaní po obrazovce"),
    (LIGHT_GREY, "  Ovládání v režimu psaní po obrazovce:"),
    (LIGHT_GREY, "  šipky = pohyb nahoru, dolů, doprava, doleva"),
    (LIGHT_GREY, "  Home, End, PgUp, PgDn = skok do čtyř krajů obrazovky"),
    (LIGHT_GREY, "  Enter, Esc = ukončení režimu psaní po obrazovce"),
    (LIGHT_GREY, "  F1 = opakování naposledy zapsaného znaku, což je výhodné"),
    (LIGHT_GREY, "       u speciálních znaků vyvolávaných přes ALT+<ascii kód>"),
    (LIGHT_GREY, "  Insert = zapamatování aktuální pozice1 na obrazovce"),
    (LIGHT_GREY, "  Delete = vyplnění obdélníku od pozice1 do aktuální pozice"),
    (LIGHT_GREY, "           naposledy zapsaným znakem."),
    (LIGHT_GREY, "  Psát po obrazovce je možno téměř všemi ostatními klávesami."),
    (LIGHT_GREY, "Pozor: Program vyžaduje existenci souboru KAMENIC8.FON v podadresáři FONTY."),
    (LIGHT_RED, "Stiskněte cokoliv."),
]


def inked_columns(text):
    """The columns where a character leaves pixels: all but the spaces."""
    return [column for column, character in enumerate(text) if character != " "]
