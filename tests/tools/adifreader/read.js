// Reads an ADI text from standard input with an ADIF parser of another project and prints its
// records as JSON (field names in lower case, as that parser gives them).
const { AdifParser } = require('adif-parser-ts');

let text = '';
process.stdin.setEncoding('latin1');
process.stdin.on('data', (chunk) => { text += chunk; });
process.stdin.on('end', () => {
  const parsed = AdifParser.parseAdi(text);
  process.stdout.write(JSON.stringify(parsed.records || []));
});
