// The rules for the page's JavaScript, its tests and the benchmark's: ESLint's recommended
// ones, run from the top of the tree (make test).
import globals from 'globals';
import js from '@eslint/js';

export default [
  {ignores: ['**/node_modules/', 'build/', 'run/']},
  js.configs.recommended,
  {
    rules: {
      'no-unused-vars': ['error', {args: 'after-used'}],
      'eqeqeq': 'error',
      'prefer-const': 'error',
      'no-var': 'error',
    },
  },
  {
    files: ['platform/web/**/*.js'],
    languageOptions: {sourceType: 'module', globals: globals.browser},
  },
  // Linked into the program by the browser's compiler, which provides these.
  {
    files: ['platform/web/page_library.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        mergeInto: 'readonly', LibraryManager: 'readonly', Module: 'readonly',
        Asyncify: 'readonly', stringToUTF8: 'readonly', UTF8ToString: 'readonly',
        lengthBytesUTF8: 'readonly',
        HEAP32: 'readonly', HEAPF64: 'readonly', HEAPU8: 'readonly',
      },
    },
  },
  // Node's, with the functions they hand the browser to run in the page, the page's build
  // scripts and the workflows' linter.
  {
    files: ['tests/platform/web/browser/**/*.js', 'bench/**/*.mjs', 'platform/web/*.mjs',
      'scripts/lint/*.mjs'],
    languageOptions: {sourceType: 'module', globals: {...globals.node, ...globals.browser}},
  },
];
