// What the page tells its visitor beside the picture: why a font was not taken, that a font
// is cut short, that sound waits for a key; in the page's language, English or Czech. Each
// kind of message shows at most once, the latest of its kind.
const czech = document.documentElement.lang === 'cs';
const messageLine = document.getElementById('message');
const shown = new Map();

const words = {
  fontUnreadable: (name) => (czech
    ? `Soubor ${name} nejde přečíst (složka, nebo soubor mezitím zmizel): program běží bez písma a ukazuje svou nápovědu.`
    : `${name} cannot be read (a folder, or a file gone since): the program runs without a font and shows its help screen.`),
  fontMissing: (reason) => (czech
    ? `Písmo nejde otevřít (${reason}): program ukazuje svou nápovědu. Načtěte jiné písmo.`
    : `The font cannot be opened (${reason}): the program shows its help screen. Load another font.`),
  fontShort: (got, asked) => (czech
    ? `Písmo má jen ${got} z ${asked} bajtů: znaky za jeho koncem zůstanou prázdné.`
    : `The font has only ${got} of its ${asked} bytes: the characters past its end are drawn empty.`),
  soundWaits: () => (czech
    ? 'Tón nezazněl: prohlížeč stránce dovolí zvuk až po stisku klávesy nebo klepnutí.'
    : 'A tone was not heard: the browser lets the page sound only after a key or a tap.'),
  noFontFile: () => (czech ? 'soubor neexistuje' : 'there is no such file'),
  stopRecording: () => (czech ? 'Zastavit nahrávání' : 'Stop recording'),
  replaying: () => (czech
    ? 'Přehrává se běh uložený jako záznam; klávesnice bude vaše, až skončí.'
    : 'Replaying a run kept as a tape; the keyboard is yours when it ends.'),
  replayEnded: () => (czech
    ? 'Přehrávání skončilo: klávesnice je vaše.'
    : 'The replay has ended: the keyboard is yours.'),
  tapeRefused: (line, why) => (czech
    ? `Záznam nejde přehrát (${line > 0 ? 'řádek ' + line + ': ' : ''}${why}): program běží od začátku bez něj.`
    : `The tape cannot be replayed (${line > 0 ? 'line ' + line + ': ' : ''}${why}): the program starts afresh.`),
  linkUnreadable: (why) => (czech
    ? `Záznam v odkazu nejde přečíst (${why}): program běží od začátku bez něj.`
    : `The link's tape cannot be read (${why}): the program starts afresh.`),
  tapeTooLong: () => (czech
    ? 'Běh je příliš dlouhý, aby se dal uložit jako záznam.'
    : 'The run is too long to keep as a tape.'),
  linkTooLong: () => (czech
    ? 'Běh je příliš dlouhý pro odkaz, který by prohlížeč otevřel: uložte ho tlačítkem Uložit záznam.'
    : 'The run is too long for a link a browser would open: Save tape keeps it as a file.'),
  tapeNotReadBack: () => (czech
    ? 'Zapsaný záznam se nepřečte jako tentýž běh, a tak není k dispozici: je to chyba programu.'
    : 'The tape written does not read back as the run, so there is none: a fault of TRELUNAX.'),
  linkTooLongToSend: (length, most) => (czech
    ? `Odkaz by měl ${length} znaků, víc než ${most}, které některé chatovací programy ještě nezkrátí: pošlete raději soubor se záznamem.`
    : `The link would be ${length} characters long, more than the ${most} some chat programs keep whole: send the tape file instead.`),
  linkCopied: () => (czech
    ? 'Zkopírováno: odkaz výše přehraje dosavadní běh.'
    : 'Copied: the link above replays the run so far.'),
  linkOnlyHere: () => (czech
    ? 'Stránka je otevřená z disku, tento odkaz proto funguje jen na tomto počítači; jinam pošlete soubor se záznamem:'
    : 'The page was opened from disk, so this link works only on this computer; to send the run elsewhere, send the tape file:'),
  linkOnlyHereCopied: () => (czech
    ? 'Zkopírováno. Stránka je otevřená z disku, odkaz výše proto funguje jen na tomto počítači; jinam pošlete soubor se záznamem:'
    : 'Copied. The page was opened from disk, so the link above works only on this computer; to send the run elsewhere, send the tape file:'),
  tapeShared: () => (czech
    ? 'Tento odkaz přehraje dosavadní běh:'
    : 'This link replays the run so far:'),
  tapeFileUnreadable: () => (czech ? 'Soubor se záznamem nejde přečíst.' : 'The tape file cannot be read.'),
  screenSize: () => (czech ? 'velikost obrazovky' : 'screen size'),
  textCopied: () => (czech ? 'Text obrazovky je ve schránce.' : 'The screen\'s text is on the clipboard.'),
  notCopied: () => (czech
    ? 'Prohlížeč stránce nedovolil text zkopírovat; Uložit text ho uloží do souboru.'
    : 'The browser would not let the page copy the text; Save text saves it as a file.'),
  pasting: (keys) => (czech
    ? `Vkládá se ${keys} kláves do režimu psaní; kterákoli klávesa vkládání zastaví.`
    : `Pasting ${keys} keys into editor mode; any key stops it.`),
  pasteOutsideEditor: () => (czech
    ? 'Vkládat lze jen v režimu psaní po obrazovce: stiskněte Enter a vložte znovu.'
    : 'Editor mode takes pastes: press Enter, then paste again.'),
  pasteWhileReplaying: () => (czech
    ? 'Během přehrávání záznamu nelze vkládat.'
    : 'Nothing is pasted while a replay has the keyboard.'),
  pasteEmpty: () => (czech ? 'Ve vloženém textu není co psát.' : 'The pasted text has nothing to type.'),
  pasteLeftOut: (count, named) => (czech
    ? `Vynecháno, kódová stránka 852 takové znaky nemá: ${named}.`
    : `Left out, as code page 852 has no such character${count > 1 ? 's' : ''}: ${named}.`),
  pasted: (keys) => (czech ? `Vloženo ${keys} kláves.` : `Pasted ${keys} keys.`),
  pasteStopped: (left) => (czech
    ? `Vkládání zastavila klávesa; ${left} kláves nenapsáno.`
    : `A key stopped the paste; ${left} keys not typed.`),
  resumeOffer: (length, played) => (czech
    ? `Neukončený běh (${length}, hraný ${played}) je uložený v tomto prohlížeči.`
    : `A run not ended (${length} long, played ${played}) is kept in this browser.`),
  runsForgotten: () => (czech
    ? 'Uložené běhy jsou z tohoto prohlížeče smazané.'
    : 'The runs kept in this browser are forgotten.'),
  fastest: () => (czech ? 'co nejrychleji' : 'fastest'),
  replayPause: () => (czech ? 'Pozastavit (mezerník)' : 'Pause (Space)'),
  replayGoOn: () => (czech ? 'Pokračovat (mezerník)' : 'Go on (Space)'),
  tapeFileTooLarge: (mib) => (czech
    ? `Soubor je větší než ${mib} MiB, víc než jakýkoli záznam: nečte se.`
    : `The file is larger than ${mib} MiB, more than any tape: it is not read.`),
};

export function word(kind, ...details) {
  return words[kind](...details);
}

function showAll() {
  messageLine.textContent = [...shown.values()].join(' ');
  messageLine.hidden = shown.size === 0;
}

export function tell(kind, ...details) {
  shown.set(kind, word(kind, ...details));
  showAll();
}

export function forget(...kinds) {
  for (const kind of kinds) shown.delete(kind);
  showAll();
}
