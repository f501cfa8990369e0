// What the page's server sent, answer by answer: the browser test's measure of what a visit
// downloads.
export class ServedLog {
    constructor(server) {
        this.answers = [];
        server.on('request', (request, response) => {
            // The body's bytes as they go out, whatever the server sends them with.
            let bytes = 0;
            const count = (chunk) => {
                if (chunk && typeof chunk !== 'function')
                    bytes += Buffer.byteLength(chunk);
            };
            const write = response.write.bind(response);
            const end = response.end.bind(response);
            response.write = (chunk, ...rest) => {
                count(chunk);
                return write(chunk, ...rest);
            };
            response.end = (chunk, ...rest) => {
                count(chunk);
                return end(chunk, ...rest);
            };
            response.on('finish', () => {
                this.answers.push({ path: request.url, status: response.statusCode, bytes });
            });
        });
    }

    // The answers from here on.
    mark() {
        return this.answers.length;
    }

    since(mark) {
        const answers = this.answers.slice(mark);
        return { answers, bytes: answers.reduce((sum, answer) => sum + answer.bytes, 0) };
    }
}
