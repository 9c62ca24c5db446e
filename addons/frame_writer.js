// Writes each JSON text given on the command line as one native-messaging frame on standard
// output, framed by the npm package that extensions' hosts use, as a browser writes a message to
// its host.
'use strict';
const nativeMessaging = require('chrome-native-messaging');

const output = new nativeMessaging.Output();
output.pipe(process.stdout);
for (const text of process.argv.slice(2)) output.write(JSON.parse(text));
output.end();
