// The controls beyond the common ones: beside them a group that opens as a menu (More), and
// on a touch screen one menu button that shows the page's words, its controls and its keys
// in the picture's place.
const root = document.documentElement;
const group = document.getElementById('more-group');
const groupToggle = document.getElementById('more-toggle');

function showGroup(open) {
  group.classList.toggle('open', open);
  groupToggle.setAttribute('aria-expanded', String(open));
}

function showMenu(shown) {
  if (root.classList.contains('menu-shown') === shown) return;
  root.classList.toggle('menu-shown', shown);
  window.scrollTo(0, 0);
}

// An action taken from the menu goes back to the picture; Share's link is shown in the menu.
const backToPicture = ['record', 'save', 'fullscreen', 'save-tape', 'copy-text', 'save-text'];
const filePickers = ['open-tape', 'font'];

// Runs before the controls' own listeners: full screen is asked of a picture already shown.
export function listenToMenu() {
  groupToggle.addEventListener('click', () => showGroup(!group.classList.contains('open')));
  // A click anywhere but in the group puts it away, as a menu is.
  document.addEventListener('click', (event) => {
    if (!group.contains(event.target)) showGroup(false);
  });
  document.getElementById('more').addEventListener('click', (event) => {
    if (event.target.closest('button')) showGroup(false);
  });
  document.getElementById('menu-open').addEventListener('click', () => showMenu(true));
  document.getElementById('menu-close').addEventListener('click', () => showMenu(false));
  for (const id of backToPicture)
    document.getElementById(id).addEventListener('click', () => showMenu(false));
  for (const id of filePickers) {
    document.getElementById(id).addEventListener('change', () => {
      showGroup(false);
      showMenu(false);
    });
  }
}
